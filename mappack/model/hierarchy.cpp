#include "mappack/model/hierarchy.h"

#include <algorithm>

namespace mappack {

namespace {

using Groups = std::vector<HierarchyGroup>;

HierarchyGroup& ensureGroup(Groups& groups, const QString& name) {
    const auto found = std::ranges::find(groups, name, &HierarchyGroup::name);
    return found != groups.end() ? *found : groups.emplace_back(HierarchyGroup{.name = name});
}

void removeFrom(Groups& groups, const QString& layer) {
    for (HierarchyGroup& group : groups) {
        group.layers.removeIf([&](const QString& name) { return name.compare(layer, Qt::CaseInsensitive) == 0; });
        removeFrom(group.groups, layer);
    }
}

bool anyHolds(const Groups& groups, const QString& layer) {
    return std::ranges::any_of(groups, [&](const HierarchyGroup& group) {
        return group.layers.contains(layer, Qt::CaseInsensitive) || anyHolds(group.groups, layer);
    });
}

/// The position of the first `separator` outside double quotes, or the length of the text.
qsizetype findSeparator(QStringView text, QChar separator) {
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == separator && !quoted) return i;
    }
    return text.size();
}

QStringList splitNames(QStringView text, QChar separator) {
    QStringList names;
    while (!text.isEmpty()) {
        const qsizetype end = findSeparator(text, separator);
        QString name = text.left(end).trimmed().toString();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2).replace("\"\"", "\"");
        if (!name.isEmpty()) names << name;
        text = text.mid(std::min(end + 1, text.size()));
    }
    return names;
}

QString quotedIfNeeded(QString name) {
    const bool plain = name == name.trimmed() &&
                       std::ranges::none_of(name, [](QChar c) { return QStringView(u"\";=\\").contains(c); });
    return plain ? name : '"' + name.replace('"', "\"\"") + '"';
}

void appendLines(QStringList& lines, const Groups& groups, const QString& parentPath) {
    for (const HierarchyGroup& group : groups) {
        const QString path = parentPath + quotedIfNeeded(group.name);
        QStringList layers;
        for (const QString& layer : group.layers) layers << quotedIfNeeded(layer);
        lines << path + '=' + layers.join(';');
        appendLines(lines, group.groups, path + '\\');
    }
}

}  // namespace

int Hierarchy::findGroup(const QString& name) const {
    const auto found = std::ranges::find(groups, name, &HierarchyGroup::name);
    return found == groups.end() ? -1 : static_cast<int>(found - groups.begin());
}

void Hierarchy::addLayer(const QString& group, const QString& layer) {
    removeLayer(layer);
    ensureGroup(groups, group).layers << layer;
}

void Hierarchy::removeLayer(const QString& layer) { removeFrom(groups, layer); }

bool Hierarchy::containsLayer(const QString& layer) const { return anyHolds(groups, layer); }

void Hierarchy::ParseHierarchy(const QStringList& lines, bool replace) {
    constexpr qsizetype kMaxDepth = 64;
    if (replace) groups.clear();
    for (const QStringView line : lines) {
        const qsizetype equals = findSeparator(line, '=');
        HierarchyGroup* group = nullptr;
        for (const QString& name : splitNames(line.left(equals), '\\').mid(0, kMaxDepth))
            group = &ensureGroup(group ? group->groups : groups, name);
        if (!group || equals == line.size()) continue;
        for (const QString& layer : splitNames(line.mid(equals + 1), ';')) {
            removeLayer(layer);
            group->layers << layer;
        }
    }
}

QStringList Hierarchy::toLines() const {
    QStringList lines;
    appendLines(lines, groups, {});
    return lines;
}

}  // namespace mappack
