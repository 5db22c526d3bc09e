#include "qrngis/app/main_window.h"

namespace qrngis {

void TfrmMain::addAccounts() {}

void TfrmMain::contactAccountServer() { CheckForUpdate(); }

}  // namespace qrngis
