#include "ReferenceText.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextDocumentFragment>

ReferenceText::ReferenceText(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void ReferenceText::keepFiguresWhole()
{
    // In the law a space between digits only ever groups thousands.
    static const QRegularExpression groupSpace(QStringLiteral("(?<=[0-9]) (?=[0-9]{3}(?![0-9]))"));
    QString text = toPlainText();
    text.replace(groupSpace, QString(QChar::Nbsp));
    setPlainText(text);
}

QMimeData *ReferenceText::createMimeDataFromSelection() const
{
    // Qt would also offer HTML, Markdown and ODF, and those keep the no-break spaces: pasted
    // into a word processor, "100 000" would then not match the published text. Plain text
    // alone turns them back into spaces.
    auto *data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}
