/*
 * Looks up string-table texts by id, translates them under the string table's context, and shows
 * the shared information box.
 */
#include "app/dialogs/dialog_texts.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "job/string_table.h"

namespace pitchloom {

QString TableText(int id) {
    return QCoreApplication::translate(kStringTableContext, StringText(id));
}

void ShowInformation(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QCoreApplication::translate("Dialogs", "Information"), text);
}

}  // namespace pitchloom
