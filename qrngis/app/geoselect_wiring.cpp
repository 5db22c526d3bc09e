#include "qrngis/app/main_window.h"

namespace qrngis {

void TfrmMain::addGeoSelect() {}

}  // namespace qrngis
