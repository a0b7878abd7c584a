// The offscreen GUI application of this test program.
#include "unit/imaging_common/qt_app_env.h"
