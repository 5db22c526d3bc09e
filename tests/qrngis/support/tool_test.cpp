#include "tests/qrngis/support/tool_test.h"

namespace test {

using namespace mappack;

std::shared_ptr<TGIS_LayerVector> layerOf(const QString& name, const std::vector<Field>& fields,
                                          const std::vector<Feature>& features, int epsg) {
    auto layer = std::make_shared<TGIS_LayerVector>(name, CoordinateSystem::fromEpsg(epsg));
    for (const Field& field : fields) layer->addField(field);
    for (const Feature& feature : features) {
        const Uid uid = layer->addShape(feature.geometry);
        for (int field = 0; const Value& value : feature.values) layer->setValue(uid, field++, value);
    }
    return layer;
}

QStringList fieldNames(const TGIS_LayerVector& layer) {
    QStringList names;
    for (const Field& field : layer.fields()) names << field.name;
    return names;
}

QString valuesOf(const TGIS_LayerVector& layer, const QString& field) {
    QStringList texts;
    for (const Uid uid : layer.find()) texts << layer.value(uid, field).toText();
    return texts.join('|');
}

void ToolTest::openTool(const char* command, const char* className) {
    if (!window) start();
    choose(command);
    tool = &form(className);
}

void ToolTest::fillIn(std::initializer_list<std::pair<const char*, QString>> entries) {
    for (const auto& [control, text] : entries) enter(*tool, control, text);
}

QString ToolTest::press(const char* button) {
    click(*tool, button);
    const std::vector<QString> messages = dialogs.takeMessages();
    return QStringList(messages.begin(), messages.end()).join('|');
}

}  // namespace test
