#pragma once

#include "app/ActionTable.h"

#include <QMap>
#include <QWidget>
#include <functional>
#include <vector>

class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// Why a key is not Cuemint's to have (another program grabbed it, the
// desktop gave another), for an action; empty when nothing tells.
using KeyProbe = std::function<QString(const ActionEntry& action, const QKeySequence& key)>;

// Every key of Cuemint, system-wide and in the window: a new one is pressed
// in the field below the list. Two actions on one key are said, and the
// page is not accepted until they differ; a key another program holds is said.
class KeysPage : public QWidget {
    Q_OBJECT
public:
    KeysPage(std::vector<ActionEntry> actions, const QMap<QString, QString>& chosen, KeyProbe probe, QWidget* parent);

    // The keys that differ from each action's own, as stored.
    QMap<QString, QString> chosenKeys() const;
    bool hasClash() const;

signals:
    void clashChanged(bool clash);

private:
    void chooseRow(int row);
    void setKeyOfRow(int row, const QKeySequence& key);
    void keyPressed(const QKeySequence& pressed);
    void showRows();
    QString clashOf(int row) const;

    std::vector<ActionEntry> actions_;
    std::vector<QKeySequence> keys_;
    KeyProbe probe_;
    QTableWidget* table_ = nullptr;
    QKeySequenceEdit* keyEdit_ = nullptr;
    QPushButton* ownKey_ = nullptr;
    QPushButton* noKey_ = nullptr;
    QLabel* clash_ = nullptr;
};
