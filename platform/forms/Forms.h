// The form layer in one include: Form, the controls, control arrays and Desktop.
#pragma once

#include "platform/forms/Bars.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ConsoleDesktop.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Control.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/DataGrid.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Form.h"
#include "platform/forms/KrmControls.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/TextControls.h"
