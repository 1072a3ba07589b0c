// ListDisplayModel: how the list window shows the conversion list model's rows.
//
// Passes the rows through unchanged and adds what the view needs: the cells' images as icons, the
// full path as the tooltip of the file and folder columns, and a status column that reads at a
// glance (failed rows in red, the running job in bold).
#pragma once

#include <QIdentityProxyModel>

namespace pitchloom {

class ConversionListModel;

class ListDisplayModel final : public QIdentityProxyModel {
    Q_OBJECT

  public:
    explicit ListDisplayModel(ConversionListModel& list, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    QString ToolTip(int row, int column) const;

    ConversionListModel& m_list;
};

}  // namespace pitchloom
