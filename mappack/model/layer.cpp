#include "mappack/model/layer.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace mappack {

namespace {

std::uint64_t nextRevision() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

}  // namespace

Layer::Layer() : revision_(nextRevision()) {}

template <typename T>
void Layer::change(T& member, const T& value) {
    if (member == value) return;
    member = value;
    notifyChanged();
}

Extent Layer::extentIn(const CoordinateSystem& system) const { return CoordinateTransform(system_, system)(extent()); }

void Layer::setName(const QString& name) { change(name_, name); }

void Layer::setCaption(const QString& caption) { change(caption_, caption); }

void Layer::setCoordinateSystem(const CoordinateSystem& system) {
    system_ = system;
    notifyChanged();
}

void Layer::setStyle(const Style& style) { change(style_, style); }

void Layer::setVisible(bool visible) { change(visible_, visible); }

void Layer::setHiddenFromLegend(bool hidden) { change(hiddenFromLegend_, hidden); }

void Layer::setCachedPaint(bool cached) { change(cachedPaint_, cached); }

void Layer::setPath(const QString& path) {
    const QFileInfo file(path);
    path_ = QDir::cleanPath(file.absoluteFilePath());
    if (name_.isEmpty()) name_ = file.completeBaseName();
}

void Layer::notifyChanged() {
    revision_ = nextRevision();
    emit changed();
}

}  // namespace mappack
