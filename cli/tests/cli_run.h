#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// One run of pinmarq-cli as a process: its exit status and what it wrote.
struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// `locale`, when given, is the LC_ALL it runs under.
inline CliRun cli(const QStringList& args, const QString& locale = {}) {
    QProcess p;
    if (!locale.isNull()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(PINMARQ_CLI), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}
