// A draft include up the layers inside app/, which the build must refuse (tests/tools/layer_build_test.sh).
#include "app/run/options.h"
#include "app/front/draw/canvas.h"
