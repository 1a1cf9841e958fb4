#pragma once

#include <QHeaderView>

class QTableView;

namespace kb {

// The row header of a grid. Qt's header keeps a record per row and walks all of them when a row
// goes, or places all of them anew after one comes: with a journal of a million bookings that is
// milliseconds for every store. This header keeps its sections alike (fixed height, none hidden or
// moved) and at least as many as the model has rows: a row coming or going leaves them as they
// are, and more are added, a share of the rows at a time, only when the rows outgrow them. The
// sections past the last row are spare; the header paints none of them, and DbGrid leaves them out
// of its scroll range and painting.
class DbGridRowHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit DbGridRowHeader(QTableView &grid);

    void setModel(QAbstractItemModel *model) override;
    // The height of the model's rows from the top of the first, without the spare sections.
    int rowsLength() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addSectionsForRows(const QModelIndex &parent);
};

} // namespace kb
