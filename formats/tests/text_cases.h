#pragma once

#include "error.h"
#include "poi_rows.h"
#include "qt_printers.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// One case of a reader table: the file content, and either the entries it gives or the error text
// it raises (`error` non-empty).
struct ReaderCase {
    const char* what;
    QByteArray content;
    std::vector<PoiRow> rows;
    QString error;
};

inline void ExpectReaderCases(const std::vector<ReaderCase>& cases,
                              const std::function<TReadResult(const QByteArray&)>& read) {
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            const TReadResult result = read(c.content);
            EXPECT_TRUE(c.error.isEmpty()) << "no error, expected: " << c.error.toStdString();
            EXPECT_EQ(Rows(result), c.rows);
        } catch (const PinmarqError& e) {
            EXPECT_EQ(e.text(), c.error);
        }
    }
}
