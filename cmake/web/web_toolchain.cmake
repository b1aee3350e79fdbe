# Settings for the browser build (emcmake cmake): the game's libraries compile as they are, with a
# <coroutine> for emscripten's libc++ and the system's header-only JSON library.
set(PELLMORA_WINDOW OFF CACHE BOOL "" FORCE)
set(PELLMORA_LONG_CHECKS OFF CACHE BOOL "" FORCE)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine -fexceptions)
add_link_options(-fexceptions)

# The JSON library is header only: a folder holding just a link to it, so the system's other headers
# stay out of emscripten's own.
find_path(PELLMORA_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(pellmora_json_link ${CMAKE_BINARY_DIR}/json_include)
file(MAKE_DIRECTORY ${pellmora_json_link})
file(CREATE_LINK ${PELLMORA_JSON_DIR}/nlohmann ${pellmora_json_link}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${pellmora_json_link})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# emcc's optimiser runs under node and needs the acorn module, which Debian keeps in /usr/share/nodejs.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
