// A draft include up the layers, which the build must refuse (tests/tools/layer_build_test.sh): the
// gameplay's own header is found, the run's is not.
#include "gameplay/flow/game_manager.h"
#include "app/run/options.h"
