// Texts the dialogs and the list window share: the string table's texts in the user's language,
// and the information message box every dialog shows its refusals in.
#pragma once

#include <QString>

class QWidget;

namespace pitchloom {

// String table text `id`, translated.
QString TableText(int id);

// A modal message box with an information icon, an OK button and the caption "Information".
void ShowInformation(QWidget* parent, const QString& text);

}  // namespace pitchloom
