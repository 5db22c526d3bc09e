#include "qrngis/geocoding/address_search.h"

#include "platform/ui/dialogs.h"
#include "qrngis/workspace/busy_scope.h"

namespace qrngis {

void FindAddress(Workspace& workspace, const QString& address, EarlierPoints earlier, const QString& scale) {
    const std::optional<T_GeocodeResult> result = [&] {
        const BusyScope busy(workspace);
        return GeocodeAddress(geocodingAccess(workspace.settings()), address);
    }();
    if (!result) return ui::ShowMessage("no match");
    AddGeocodedPoint(workspace, *result, earlier, workspace.currentVectorLayer());
    workspace.viewer().setScaleAsText(scale);
    workspace.viewer().centreOn(LatLonToMapPoint(workspace.map().coordinateSystem(), result->place));
}

}  // namespace qrngis
