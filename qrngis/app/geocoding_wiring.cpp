#include "qrngis/app/main_window.h"

namespace qrngis {

void TfrmMain::addGeocoding() {}

}  // namespace qrngis
