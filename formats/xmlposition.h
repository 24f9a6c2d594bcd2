#pragma once

#include <QByteArrayView>
#include <QString>

// Where a byte offset of UTF-8 text lies, as "line 3, column 14": lines counted from 1 by line
// feeds, columns in UTF-16 code units from 1, as an editor shows them.
QString XmlPosition(QByteArrayView text, qsizetype offset);
// The line alone ("line 12"), where an entry is named in a list of them.
QString XmlLine(QByteArrayView text, qsizetype offset);
