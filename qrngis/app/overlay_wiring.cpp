#include "qrngis/app/main_window.h"

namespace qrngis {

void TfrmMain::addOverlay() {}

}  // namespace qrngis
