#!/usr/bin/env bash
# Instructions per frame of steady play, per mode, counted with valgrind's callgrind in the build players
# get (Release). Three figures per seed:
#   game    everything inside Engine::Step, counted with --toggle-collect (so nothing outside it is
#           counted, whatever the inliner did to the callers)
#   bot     everything inside Bot::Decide, which runs before each step
#   replay  the whole `--headless --replay` process playing that seed's run back (what the server pays to
#           check a run), and that against the game's own frame
# Each seed plays a bot run: a run of WARM frames and one of WARM + FRAMES frames from the same seed go
# alike for the first WARM frames (one seed and one input set give one run), so the difference of their
# counts is the cost of FRAMES frames of play, with the scene's build and the warm-up left out. A seed
# whose run has a death is passed over (a death is not steady play); each mode wants at least 3 seeds of
# steady play among those tried.
# usage: tools/callgrind.sh [PELLMORA_BINARY [FRAMES [WARM [SEEDS]]]]
#        (default: build-release/pellmora, 3000, 300, "1 2 3 4 5 6 7 8")
# Prints one line per seed, then per mode the median, the range and the worst seed:
#   mode 1 seed 4: game 2561, bot 11216, replay 2790 (1.09x the game)
#   mode 1: game median 2903 (2561-3344), worst seed 6; bot median ...; replay worst 1.12x the game (seed 6)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-release/pellmora}
frames=${2:-3000}
warm=${3:-300}
seeds=${4:-1 2 3 4 5 6 7 8}
for tool in valgrind; do
  command -v "$tool" >/dev/null || { echo "callgrind.sh: $tool is not installed (apt-get install valgrind)" >&2; exit 2; }
done
if [ ! -x "$bin" ]; then
  echo "callgrind.sh: no game at $bin (build it: cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release &&" \
       "cmake --build build-release --target pellmora)" >&2
  exit 2
fi
cache=$(dirname "$bin")/CMakeCache.txt
type=$( [ -f "$cache" ] && sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$cache" || true)
[ "$type" = Release ] || echo "callgrind.sh: $bin is a ${type:-build of unknown type}, not Release: its figures are not the players'" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The total a callgrind profile counted (with --toggle-collect: inside the toggled function only).
total() { sed -n 's/^summary: *//p' "$1"; }

# Prints "<game> <bot> <replay process> <summary line>" for a bot run of FRAMES frames.
count() {  # mode seed frames
  local out=$work/out.$3 rec=$work/run.$3.replay
  valgrind --tool=callgrind --callgrind-out-file="$out.game" --toggle-collect='Pellmora::Engine::Step(float)' \
    "$bin" --headless --bot --mode "$1" --seed "$2" --frames "$3" --record "$rec" >"$work/summary" 2>/dev/null
  valgrind --tool=callgrind --callgrind-out-file="$out.bot" \
    --toggle-collect='Pellmora::Bot::Decide(Pellmora::Engine const&, float)' \
    "$bin" --headless --bot --mode "$1" --seed "$2" --frames "$3" >/dev/null 2>&1
  valgrind --tool=callgrind --callgrind-out-file="$out.replay" "$bin" --headless --replay "$rec" >/dev/null 2>&1 || {
    echo "callgrind.sh: mode $1 seed $2: its own recording did not replay" >&2
    exit 1
  }
  echo "$(total "$out.game") $(total "$out.bot") $(total "$out.replay") $(cat "$work/summary")"
}

# The median and the range of a list of whole numbers.
spread() { tr ' ' '\n' | sort -n | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2);
  printf "median %d (%d-%d)", m, v[1], v[NR]}'; }

for mode in 0 1 2; do
  games=() bots=() worstGame=0 worstGameSeed=0 worstRatio=0 worstRatioSeed=0
  for seed in $seeds; do
    read -r longGame longBot longReplay longSummary < <(count "$mode" "$seed" $((warm + frames)))
    case " $longSummary " in *" deaths=0 "*) ;; *) continue ;; esac
    read -r shortGame shortBot shortReplay _ < <(count "$mode" "$seed" "$warm")
    game=$(((longGame - shortGame) / frames))
    bot=$(((longBot - shortBot) / frames))
    replay=$(((longReplay - shortReplay) / frames))
    ratio=$(awk -v r="$replay" -v g="$game" 'BEGIN {printf "%.2f", r / g}')
    echo "mode $mode seed $seed: game $game, bot $bot, replay $replay (${ratio}x the game)"
    games+=("$game") bots+=("$bot")
    if [ "$game" -gt "$worstGame" ]; then worstGame=$game worstGameSeed=$seed; fi
    if awk -v a="$ratio" -v b="$worstRatio" 'BEGIN {exit !(a > b)}'; then worstRatio=$ratio worstRatioSeed=$seed; fi
  done
  if [ "${#games[@]}" -lt 3 ]; then
    echo "callgrind.sh: mode $mode: only ${#games[@]} of the seeds tried ($seeds) ran $((warm + frames)) frames with no death" >&2
    exit 1
  fi
  echo "mode $mode: game $(echo "${games[*]}" | spread), worst seed $worstGameSeed;" \
    "bot $(echo "${bots[*]}" | spread); replay worst ${worstRatio}x the game (seed $worstRatioSeed);" \
    "${#games[@]} seeds of $frames frames after $warm, no death"
done
