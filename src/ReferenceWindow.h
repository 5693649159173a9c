#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QMimeData;

// A reference window: shown modally again and again, it keeps its text, scroll position and
// place on the screen between showings.
class ReferenceWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ReferenceWindow(QWidget *parent = nullptr);

    void setVisible(bool visible) override;

protected:
    // Fixed size with a close control; `minimizable` adds a minimise control.
    void setTitleBar(bool minimizable);

    void keyPressEvent(QKeyEvent *event) override;

private:
    std::optional<QPoint> m_place;
    QPointer<QWidget> m_opener;
};

// The text box of a reference window, holding the wording of the law.
class ReferenceText : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReferenceText(QWidget *parent = nullptr);

    // Joins the groups of each figure ("1 000 000") with no-break spaces, so that word wrap
    // never splits a figure across lines. Leaves nothing to undo.
    void keepFiguresWhole();

protected:
    QMimeData *createMimeDataFromSelection() const override;
};
