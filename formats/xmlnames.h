#pragma once

#include <QByteArrayView>

// Whether a GPX name is `lowerCase` but for ASCII case: the readers take "WPT" and "Wpt" for "wpt".
inline bool SameGPXName(QByteArrayView name, const char* lowerCase) {
    qsizetype i = 0;
    for (; i < name.size() && lowerCase[i]; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lowerCase[i])
            return false;
    }
    return i == name.size() && !lowerCase[i];
}
