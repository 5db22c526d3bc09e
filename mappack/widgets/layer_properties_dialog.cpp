#include "mappack/widgets/layer_properties_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>

#include "mappack/render/symbols.h"
#include "mappack/widgets/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

namespace mappack {
namespace {

// Each of these controls writes to the value that it is given, which must outlive it.

QPushButton* colorButton(const char* name, QColor& color) {
    auto* button = ui::named<QPushButton>(name);
    button->setAutoDefault(false);
    button->setIconSize({56, 14});
    const auto showColor = [button, &color] {
        Style sample;
        sample.area.color = color;
        button->setIcon(QPixmap::fromImage(swatch(sample, SymbolKind::Area, button->iconSize(), 2)));
        button->setToolTip(color.name());
    };
    showColor();
    ui::on(button, &QPushButton::clicked, button, [button, &color, showColor] {
        QColorDialog dialog(color, button);
        if (ui::showModal(dialog) != QDialog::Accepted) return;
        color = dialog.currentColor().toRgb();
        showColor();
    });
    return button;
}

QDoubleSpinBox* sizeBox(const char* name, Size& size, double usual) {
    auto* box = ui::named<QDoubleSpinBox>(name);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setMaximum(200);
    box->setSuffix(" px");
    box->setValue(size.pixels(usual));
    QObject::connect(box, &QDoubleSpinBox::valueChanged, [&size](double pixels) { size = Size::fromPixels(pixels); });
    return box;
}

/// `captions` are in the order of the enumeration.
template <class Choice>
QComboBox* choiceBox(const char* name, Choice& choice, const QStringList& captions) {
    auto* box = ui::named<QComboBox>(name);
    box->addItems(captions);
    box->setCurrentIndex(int(choice));
    QObject::connect(box, &QComboBox::currentIndexChanged, [&choice](int index) { choice = Choice(index); });
    return box;
}

QLayout* percentSlider(const char* name, int& percent) {
    auto* slider = ui::named<QSlider>(name, Qt::Horizontal);
    auto* reading = new QLabel;
    reading->setMinimumWidth(reading->fontMetrics().horizontalAdvance("100 %"));
    reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto take = [reading, &percent](int value) { reading->setText(QString::number(percent = value) + " %"); };
    slider->setRange(0, 100);
    slider->setValue(percent);
    take(slider->value());
    QObject::connect(slider, &QSlider::valueChanged, take);
    return ui::row({{slider, 1}, reading});
}

/// The kinds of symbol that the layer uses or, while it has no type, may come to use.
std::vector<SymbolKind> kindsOf(const TGIS_LayerVector& layer) {
    if (layer.defaultShapeType() == ShapeType::Unknown) return {SymbolKind::Area, SymbolKind::Line, SymbolKind::Marker};
    std::vector<SymbolKind> kinds{symbolKindOf(layer.defaultShapeType())};
    const auto geometries = layer.geometries();
    for (std::size_t row = 0; row < geometries->size(); ++row) {
        const GeometryView geometry = (*geometries)[row];
        const SymbolKind kind = symbolKindOf(geometry.type);
        if (!geometry.isEmpty() && std::ranges::count(kinds, kind) == 0) kinds.push_back(kind);
    }
    return kinds;
}

}  // namespace

LayerPropertiesDialog::LayerPropertiesDialog(Layer& layer, QWidget* owner)
    : Form("LayerPropertiesDialog", "Layer Properties", owner),
      layer_(&layer),
      style_(layer.style()),
      editCaption_(ui::named<QLineEdit>("editCaption", layer.caption())) {
    chooseMissingColors(style_, 0);
    editCaption_->setMinimumWidth(260);
    auto* content = ui::column(
        {ui::group("Layer", ui::fields({{"Caption", editCaption_},
                                        {"Transparency", percentSlider("trackTransparency", style_.transparency)}}))});
    if (const auto* shapes = dynamic_cast<const TGIS_LayerVector*>(&layer)) {
        if (!style_.classification.isEmpty()) content->addWidget(classesBox());
        auto* symbols = ui::row({});
        for (const SymbolKind kind : kindsOf(*shapes)) {
            symbols->addWidget(kind == SymbolKind::Area   ? areaGroup()
                               : kind == SymbolKind::Line ? lineGroup()
                                                          : markerGroup(),
                               1);
        }
        symbols->addWidget(labelGroup(*shapes), 1);
        content->addLayout(symbols);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    ui::on(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &LayerPropertiesDialog::apply);
    ui::on(this, &QDialog::accepted, this, &LayerPropertiesDialog::apply);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    content->addStretch();
    content->addWidget(buttons);
    setLayout(content);
}

QWidget* LayerPropertiesDialog::classesBox() {
    auto* box = ui::named<QCheckBox>("ckClasses", "Colour by the classes of " + style_.classification.field);
    box->setChecked(keepClasses_);
    connect(box, &QCheckBox::toggled, this, [this](bool keep) { keepClasses_ = keep; });
    return box;
}

QGroupBox* LayerPropertiesDialog::areaGroup() {
    AreaParams& area = style_.area;
    const QStringList patterns{"Solid",           "Clear", "Horizontal",    "Vertical", "Falling diagonal",
                               "Rising diagonal", "Cross", "Diagonal cross"};
    return ui::group("Areas",
                     ui::fields({{"Colour", colorButton("btnAreaColor", area.color)},
                                 {"Pattern", choiceBox("cmbAreaPattern", area.pattern, patterns)},
                                 {"Outline", colorButton("btnAreaOutlineColor", area.outlineColor)},
                                 {"Outline width", sizeBox("editAreaOutlineWidth", area.outlineWidth, kHairline)}}));
}

QGroupBox* LayerPropertiesDialog::lineGroup() {
    LineParams& line = style_.line;
    return ui::group("Lines",
                     ui::fields({{"Colour", colorButton("btnLineColor", line.color)},
                                 {"Style", choiceBox("cmbLineStyle", line.style, {"Solid", "Dash", "Dot", "Clear"})},
                                 {"Width", sizeBox("editLineWidth", line.width, kDefaultLineWidth)},
                                 {"Outline", colorButton("btnLineOutlineColor", line.outlineColor)},
                                 {"Outline width", sizeBox("editLineOutlineWidth", line.outlineWidth, 0)}}));
}

QGroupBox* LayerPropertiesDialog::markerGroup() {
    MarkerParams& marker = style_.marker;
    const QStringList styles{"Circle", "Box", "Triangle up", "Triangle down"};
    return ui::group(
        "Markers", ui::fields({{"Colour", colorButton("btnMarkerColor", marker.color)},
                               {"Style", choiceBox("cmbMarkerStyle", marker.style, styles)},
                               {"Size", sizeBox("editMarkerSize", marker.size, kDefaultMarkerSize)},
                               {"Outline", colorButton("btnMarkerOutlineColor", marker.outlineColor)},
                               {"Outline width", sizeBox("editMarkerOutlineWidth", marker.outlineWidth, kHairline)}}));
}

QGroupBox* LayerPropertiesDialog::labelGroup(const TGIS_LayerVector& layer) {
    LabelParams& label = style_.label;
    auto* fields = ui::named<QComboBox>("cmbLabelField");
    fields->addItem("(none)", QString());
    for (const Field& field : layer.fields()) fields->addItem(field.newName, field.name);
    fields->setCurrentIndex(label.visible ? layer.findField(label.field) + 1 : 0);
    // The dialog has no control for the scale limits, which would keep a newly chosen label out of sight.
    connect(fields, &QComboBox::currentIndexChanged, this, [fields, &label] {
        label.field = fields->currentData().toString();
        label.visible = true;
        label.minScaleDenominator = label.maxScaleDenominator = 0;
    });
    return ui::group("Labels", ui::fields({{"Field", fields},
                                           {"Colour", colorButton("btnLabelColor", label.color)},
                                           {"Size", sizeBox("editLabelSize", label.fontSize, kDefaultFontSize)}}));
}

void LayerPropertiesDialog::apply() {
    if (!layer_) return;
    Style style = style_;
    if (!keepClasses_) style.classification = {};
    if (editCaption_->text() != layer_->caption()) layer_->setCaption(editCaption_->text().trimmed());
    layer_->setStyle(style);
}

bool editLayerProperties(Layer& layer, QWidget* parent) {
    LayerPropertiesDialog dialog(layer, parent);
    return ui::showModal(dialog) == QDialog::Accepted;
}

}  // namespace mappack
