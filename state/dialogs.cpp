/*
 * Splits stored dialog filters at "|" into descriptions (even positions) and masks (odd
 * positions), giving either Qt's filter syntax or a plain list of masks.
 */
#include "dialogs.h"

#include <QStringList>

namespace {

QStringList masksOf(const QString& masks) {
    QStringList result;
    for (const QString& m : masks.split(u';'))
        if (!m.trimmed().isEmpty())
            result << m.trimmed();
    return result;
}

} // namespace

QString QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // A last description with no masks after it is dropped, since a pair needs both parts.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + masksOf(parts[i + 1]).join(u' ') + u')';
    return filters.join(QStringLiteral(";;"));
}

QStringList FilterMasks(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList masks;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        masks << masksOf(parts[i]);
    return masks;
}
