#pragma once

#include <QPlainTextEdit>

class QMimeData;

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
