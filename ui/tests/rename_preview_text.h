#pragma once

#include "renamepreviewview.h"

#include <QAbstractItemModel>
#include <QStringList>

// The rename preview's lines as one text, a line each.
inline QString previewText(const TRenamePreviewView* view) {
    QStringList lines;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString();
    return lines.join(u'\n');
}
