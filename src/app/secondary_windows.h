#pragma once
// The secondary windows; including this makes each one known to the form runtime by its name,
// so the main window can open them.
#include "app/form1.h"
#include "app/frm_about.h"
#include "app/frm_contact_add.h"
#include "app/frm_contacts.h"
#include "app/frm_history.h"
#include "app/frm_register.h"
#include "app/frm_send_later.h"
#include "app/frm_test_sms.h"
#include "app/frm_transfer.h"
