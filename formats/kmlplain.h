#pragma once

#include "poiappender.h"
#include "poidata.h"

#include <QByteArrayView>
#include <QString>

// The KML reader's way without a document tree: one pass over the text that handles elements,
// attributes, text, CDATA, comments, processing instructions, the five predefined entities and
// character references, and reads the Placemarks as ReadKML does. False, with `result` to be
// dropped, for anything else (a document type, another entity, markup it does not take, a document
// that is not well-formed): the parser then decides, errors included. Raises the KML errors
// ReadKML raises, once the whole text has been seen to be well-formed.
bool ReadPlainKML(QByteArrayView text, const QString& source, TReadResult& result);
// The same into `appender`, which holds what was read before a false.
bool ReadPlainKML(QByteArrayView text, const QString& source, TPOIAppender& appender);
