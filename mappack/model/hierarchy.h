#pragma once

#include <QStringList>
#include <vector>

namespace mappack {

/// A folder of the legend's group view.
struct HierarchyGroup {
    QString name = {};
    /// Names of layers; those that the map lacks are not shown.
    QStringList layers = {};
    std::vector<HierarchyGroup> groups = {};
    bool expanded = true;

    friend bool operator==(const HierarchyGroup&, const HierarchyGroup&) = default;
};

/// The groups of a map. A layer is in at most one of them.
///
/// The text form has a line for each group, with its layers after an equals sign:
///
///     Boundaries=states;counties
///     Boundaries\Small=blocks
struct Hierarchy {
    std::vector<HierarchyGroup> groups;

    /// The position of the top-level group of exactly that name, or -1.
    int findGroup(const QString& name) const;
    /// Moves the layer into that top-level group, which is created if there is none.
    void addLayer(const QString& group, const QString& layer);
    /// Takes the layer out of its group.
    void removeLayer(const QString& layer);
    bool containsLayer(const QString& layer) const;

    /// Reads the text form, in place of the present groups if `replace` is set and else in addition to them.
    void ParseHierarchy(const QStringList& lines, bool replace);
    QStringList toLines() const;

    friend bool operator==(const Hierarchy&, const Hierarchy&) = default;
};

}  // namespace mappack
