#include "qrngis/app/main_window.h"

namespace qrngis {

void TfrmMain::addQuery() {}

void TfrmMain::closeQueryPanel() {}

}  // namespace qrngis
