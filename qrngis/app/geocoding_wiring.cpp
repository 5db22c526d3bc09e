#include "platform/ui/application.h"
#include "qrngis/app/main_window.h"
#include "qrngis/geocoding/address_list_window.h"
#include "qrngis/geocoding/address_search.h"
#include "qrngis/geocoding/ai_window.h"

namespace qrngis {

void TfrmMain::addGeocoding() {
    ui::on(AdvEditAddress, &QLineEdit::returnPressed, this, [this] {
        const auto earlier = ckAddResultFindAddres->isChecked() ? EarlierPoints::Keep : EarlierPoints::Discard;
        FindAddress(workspace_, AdvEditAddress->text(), earlier, cmbScale->currentText());
    });
    whenChosen(commands_.geocoder, [window = new TfrmCreateGeoPoint(workspace_)] { window->present(); });
    whenChosen(commands_.aiGeocode, [window = new TfrmAI(workspace_)] { window->present(); });
}

}  // namespace qrngis
