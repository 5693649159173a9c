#include "ProgramFont.h"

#include <QStringList>

QFont programFont()
{
    // Metric-compatible with each other and narrow enough for the longest caption, bold included.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(12);
    return font;
}
