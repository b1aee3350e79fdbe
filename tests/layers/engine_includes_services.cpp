// A draft include up the layers, which the build must refuse (tests/tools/layer_build_test.sh).
#include "platform/engine/engine.h"
#include "platform/services/score_keeper.h"
