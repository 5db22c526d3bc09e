#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "mappack/model/coordinate_system.h"
#include "mappack/model/style.h"

namespace mappack {

/// What vector and pixel layers have in common. A layer of a file reads it in its constructor, which throws `Error`.
///
/// A map owns its layers through `shared_ptr`. Hold a `QPointer` to notice that one is gone, or `shared_from_this()`
/// to keep it alive through a long run.
class Layer : public QObject, public std::enable_shared_from_this<Layer> {
    Q_OBJECT

public:
    /// The name of the layer's kind, such as "TGIS_LayerSHP".
    virtual QString className() const = 0;
    /// In the layer's own coordinate system; empty when it holds nothing.
    virtual Extent extent() const = 0;
    virtual Extent extentIn(const CoordinateSystem& system) const;

    /// Whether there are edits that `save` would store or `revert` discard.
    virtual bool isModified() const { return false; }
    /// Writes the edits to the layer's file, all or nothing. A layer without a file keeps them as unsaved edits.
    virtual void save() {}

    /// What the layer is found by; for a file, its name without the extension. Set it before adding it to a map.
    const QString& name() const { return name_; }
    void setName(const QString& name);
    /// What the legend shows: the name, unless a caption was set.
    const QString& caption() const { return caption_.isEmpty() ? name_ : caption_; }
    void setCaption(const QString& caption);
    /// The absolute path of its file or connection file; empty for a layer in memory.
    const QString& path() const { return path_; }

    const CoordinateSystem& coordinateSystem() const { return system_; }
    /// Says what the coordinates mean; it does not convert them.
    void setCoordinateSystem(const CoordinateSystem& system);

    const Style& style() const { return style_; }
    void setStyle(const Style& style);
    /// `layer.editStyle([](Style& style) { ... })`
    template <typename Edit>
    void editStyle(Edit&& edit) {
        Style edited = style_;
        edit(edited);
        setStyle(edited);
    }

    /// The tick in the legend.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    bool isHiddenFromLegend() const { return hiddenFromLegend_; }
    void setHiddenFromLegend(bool hidden);
    /// Whether its legend entry is unfolded. It does not count as a change.
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }
    /// Off for a scratch layer, which is painted over the cached picture of the others.
    bool cachedPaint() const { return cachedPaint_; }
    void setCachedPaint(bool cached);

    /// Changes with every `changed`, and is never the same for two layers: a key for caches.
    std::uint64_t revision() const { return revision_; }

signals:
    /// Anything that the map or the legend shows of the layer changed. Fires for every single edit.
    void changed();

protected:
    Layer();
    /// Makes the path absolute, and names a layer that has no name yet after the file.
    void setPath(const QString& path);
    void notifyChanged();

private:
    template <typename T>
    void change(T& member, const T& value);

    QString name_;
    QString caption_;
    QString path_;
    CoordinateSystem system_;
    Style style_;
    bool visible_ = true;
    bool hiddenFromLegend_ = false;
    bool expanded_ = true;
    bool cachedPaint_ = true;
    std::uint64_t revision_;
};

}  // namespace mappack
