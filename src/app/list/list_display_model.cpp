/*
 * Wraps the conversion list model in an identity proxy that adds display roles: cell images as
 * icons, tooltips, red text for failed status cells, and bold status text while a row converts or
 * is paused. All other roles pass through to the source model.
 */
#include "app/list/list_display_model.h"

#include <QColor>
#include <QFont>

#include "app/list/list_icons.h"
#include "joblist/conversion_list_model.h"

namespace pitchloom {

namespace {

using Model = ConversionListModel;

const QColor kFailedText(0xb0, 0x20, 0x18);

}  // namespace

ListDisplayModel::ListDisplayModel(ConversionListModel& list, QObject* parent)
    : QIdentityProxyModel(parent), m_list(list) {
    setSourceModel(&list);
}

QVariant ListDisplayModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DecorationRole: {
            const QIcon icon = ListImageIcon(m_list.Image(row, column));
            // A null icon becomes an empty variant, so the view draws no image.
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        case Qt::ToolTipRole:
            return ToolTip(row, column);
        case Qt::ForegroundRole:
            // Only the status cell is coloured; the other cells of a failed row keep the default
            // colour.
            if (column == Model::kStatusColumn && m_list.Status(row) == Model::RowStatus::Failed) {
                return kFailedText;
            }
            return {};
        case Qt::FontRole:
            if (column == Model::kStatusColumn &&
                (m_list.Status(row) == Model::RowStatus::Converting ||
                 m_list.Status(row) == Model::RowStatus::Paused)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return QIdentityProxyModel::data(index, role);
    }
}

QString ListDisplayModel::ToolTip(int row, int column) const {
    switch (column) {
        case Model::kWaveFileColumn:
            // The path column's text and the file name are joined directly, with no separator
            // inserted between them.
            return m_list.Text(row, Model::kWaveFilePathColumn) +
                   m_list.Text(row, Model::kWaveFileColumn);
        case Model::kMidiFileColumn:
            // A row without a MIDI file name gets no tooltip rather than a bare path.
            if (m_list.Text(row, Model::kMidiFileColumn).isEmpty()) {
                return QString();
            }
            return m_list.Text(row, Model::kMidiFilePathColumn) +
                   m_list.Text(row, Model::kMidiFileColumn);
        default:
            return m_list.Text(row, column);
    }
}

}  // namespace pitchloom
