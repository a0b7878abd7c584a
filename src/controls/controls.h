#pragma once
// Every control of the set; a window that names them only in its design includes this, so each
// registers its type with the form runtime.
#include "controls/aero_button.h"
#include "controls/aero_group_box.h"
#include "controls/aero_list_box.h"
#include "controls/aero_text_box.h"
#include "controls/check_box.h"
#include "controls/option_button.h"
