#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;

namespace dbengine {

/// One line of text that stays on top during long work. With a window title it has a frame, without one it has none.
class TVkMsg : public QWidget {
    Q_OBJECT

public:
    explicit TVkMsg(QWidget* owner = nullptr);

    /// Shows `message` (empty: the previous one) and paints it at once. The window grows to fit, and never shrinks.
    void Show(const QString& message = {});
    void Hide() { hide(); }

private:
    QSize neededSize() const;
    void centre();

    QFrame* FBackPanel;
    QLabel* FMessagePanel;
    QString FMessage;
    /// The window that was active when this one was made.
    QPointer<QWidget> FActiveForm;
};

/// A bar of a hundred strokes that loses one with each step. It shows itself when it is made.
class TVkProgress100 : public TVkMsg {
    Q_OBJECT

public:
    explicit TVkProgress100(QWidget* owner = nullptr, const QString& caption = "Progress");
    static std::unique_ptr<TVkProgress100> CreateProgress(const QString& caption) {
        return std::make_unique<TVkProgress100>(nullptr, caption);
    }

    /// Takes a stroke away; fills an empty bar again.
    void DoProgress();

private:
    QString FProgressStr;
};

}  // namespace dbengine
