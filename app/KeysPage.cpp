/*
 * Edits a working copy of the key assignments. actions_ and keys_ run in parallel, and their index
 * is also the table row, so the three must keep the same order and length. A press in the edit or
 * a click on either button ends in setKeyOfRow, which changes keys_, redraws the table and signals
 * when the page starts or stops having a clash. The result is read back through chosenKeys(); this
 * page writes no preferences itself.
 */
#include "app/KeysPage.h"

#include "app/ChosenKeys.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These values index the header labels and the cells array in showRows, so all three must keep one
// order.
enum Column { ActionColumn, KeyColumn, NoteColumn };

QString KeyText(const QKeySequence& key)
{
    return key.isEmpty() ? KeysPage::tr("（无）") : key.toString(QKeySequence::NativeText);
}

QString ReachText(KeyReach reach)
{
    // With each value named and no default, a compiler that warns about unhandled enum values can
    // point out a new one.
    switch (reach) {
    case KeyReach::Global:
        return KeysPage::tr("全局");
    case KeyReach::Fixed:
        return KeysPage::tr("固定");
    case KeyReach::Application:
    case KeyReach::Window:
        break;
    }
    return KeysPage::tr("窗口内");
}

// Says each key as it is pressed: the plain edit tells only once a second has passed without one.
class PressedKeyEdit : public QKeySequenceEdit {
public:
    PressedKeyEdit(std::function<void(const QKeySequence&)> pressed, QWidget* parent)
        : QKeySequenceEdit(parent),
          pressed_(std::move(pressed))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The base class records the press first; read earlier, keySequence() would still be the
        // previous one.
        QKeySequenceEdit::keyPressEvent(event);
        pressed_(keySequence());
    }

private:
    std::function<void(const QKeySequence&)> pressed_;
};

} // namespace

KeysPage::KeysPage(std::vector<ActionEntry> actions, const QMap<QString, QString>& chosen, KeyProbe probe, QWidget* parent)
    : QWidget(parent),
      probe_(std::move(probe))
{
    // ChosenKey reads from a Preferences, so the given map is wrapped in one whose other settings
    // stay at their defaults.
    Preferences stored;
    stored.keys = chosen;
    // A strip drag has no key to list.
    for (ActionEntry& action : actions) {
        if (action.reach == KeyReach::Fixed && action.defaultKey.isEmpty())
            continue;
        // The key is worked out before the action is moved from on the next line.
        keys_.push_back(ChosenKey(action, stored));
        actions_.push_back(std::move(action));
    }
    table_ = new QTableWidget(int(actions_.size()), 3, this);
    table_->setObjectName(QStringLiteral("keysTable"));
    table_->setHorizontalHeaderLabels({tr("操作"), tr("按键"), tr("说明")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(ActionColumn, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    keyEdit_ = new PressedKeyEdit([this](const QKeySequence& pressed) { keyPressed(pressed); }, this);
    keyEdit_->setObjectName(QStringLiteral("keyEdit"));
    keyEdit_->setToolTip(tr("选中一行，在这里按下新的按键"));
    keyEdit_->setAccessibleName(tr("新按键"));
    keyEdit_->setAccessibleDescription(keyEdit_->toolTip());
    table_->setAccessibleName(tr("按键列表"));
    ownKey_ = new QPushButton(tr("恢复默认"), this);
    ownKey_->setObjectName(QStringLiteral("ownKey"));
    noKey_ = new QPushButton(tr("不用按键"), this);
    noKey_->setObjectName(QStringLiteral("noKey"));
    clash_ = new QLabel(this);
    clash_->setObjectName(QStringLiteral("keysClash"));
    clash_->setWordWrap(true);

    auto* pressRow = new QHBoxLayout;
    pressRow->addWidget(new QLabel(tr("新按键："), this));
    pressRow->addWidget(keyEdit_, 1);
    pressRow->addWidget(ownKey_);
    pressRow->addWidget(noKey_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(pressRow);
    layout->addWidget(clash_);

    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { chooseRow(row); });
    // The row indexes actions_ before setKeyOfRow can check it. This relies on chooseRow disabling
    // the button while no row is current.
    connect(ownKey_, &QPushButton::clicked, this,
            [this] { setKeyOfRow(table_->currentRow(), actions_[std::size_t(table_->currentRow())].defaultKey); });
    connect(noKey_, &QPushButton::clicked, this, [this] { setKeyOfRow(table_->currentRow(), QKeySequence()); });
    showRows();
    // No row is chosen at first, so the edit and both buttons start disabled.
    chooseRow(-1);
}

QMap<QString, QString> KeysPage::chosenKeys() const
{
    QMap<QString, QString> chosen;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Only departures from the default are listed. A key taken away from an action that has a
        // default is one, so it gets an entry too.
        if (actions_[i].reach != KeyReach::Fixed && keys_[i] != actions_[i].defaultKey)
            chosen.insert(actions_[i].name, StoredKeyText(keys_[i]));
    }
    return chosen;
}

bool KeysPage::hasClash() const
{
    for (int row = 0; row < int(actions_.size()); ++row) {
        if (!clashOf(row).isEmpty())
            return true;
    }
    return false;
}

void KeysPage::chooseRow(int row)
{
    // The row is tested first because -1, meaning no row, must not index actions_.
    const bool choosable = row >= 0 && actions_[std::size_t(row)].reach != KeyReach::Fixed;
    for (QWidget* control : {static_cast<QWidget*>(keyEdit_), static_cast<QWidget*>(ownKey_), static_cast<QWidget*>(noKey_)})
        control->setEnabled(choosable);
    // Filling the edit from the table is not a press, so it sends no change signal.
    const QSignalBlocker quiet(keyEdit_);
    keyEdit_->setKeySequence(choosable ? keys_[std::size_t(row)] : QKeySequence());
}

// One key with its modifiers: a second press starts over instead of making a chord.
void KeysPage::keyPressed(const QKeySequence& pressed)
{
    // A modifier held down alone leaves the sequence empty, and must not wipe the row's key.
    if (pressed.isEmpty())
        return;
    // Only the first combination counts: Ctrl+K, Ctrl+C would be kept as Ctrl+K.
    setKeyOfRow(table_->currentRow(), QKeySequence(pressed[0]));
}

void KeysPage::setKeyOfRow(int row, const QKeySequence& key)
{
    if (row < 0 || actions_[std::size_t(row)].reach == KeyReach::Fixed)
        return;
    // Taken before the key changes, so the signal is sent only when the page as a whole goes into
    // or out of a clash. A third action put on an already shared key sends nothing.
    const bool clashBefore = hasClash();
    keys_[std::size_t(row)] = key;
    showRows();
    // The current row has not changed, so the table will not trigger this; the edit is refilled by
    // hand.
    chooseRow(row);
    if (hasClash() != clashBefore)
        emit clashChanged(hasClash());
}

QString KeysPage::clashOf(int row) const
{
    const QKeySequence& key = keys_[std::size_t(row)];
    // Actions without a key never clash with each other. Only the first match is named: with rows
    // 0, 1 and 2 on one key, row 0 names row 1, and rows 1 and 2 both name row 0.
    for (int other = 0; other < int(actions_.size()) && !key.isEmpty(); ++other) {
        if (other != row && keys_[std::size_t(other)] == key)
            return tr("与“%1”是同一个按键").arg(actions_[std::size_t(other)].text);
    }
    return {};
}

void KeysPage::showRows()
{
    QStringList clashes;
    for (int row = 0; row < int(actions_.size()); ++row) {
        const ActionEntry& action = actions_[std::size_t(row)];
        const QKeySequence& key = keys_[std::size_t(row)];
        QString note = clashOf(row);
        // A clash takes precedence in the note column; the probe is asked only for a set key
        // without one, and the reach is shown when neither has anything to say.
        if (!note.isEmpty())
            clashes << action.text + tr("：") + note;
        else if (probe_ && !key.isEmpty())
            note = probe_(action, key);
        const QString cells[] = {action.text, KeyText(key), note.isEmpty() ? ReachText(action.reach) : note};
        for (int column = ActionColumn; column <= NoteColumn; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Red marks a clash or a probe's answer, never the plain reach text.
            if (column == NoteColumn && !note.isEmpty())
                item->setForeground(Qt::darkRed);
            // The table owns its items and deletes the one replaced, so redrawing does not pile
            // them up.
            table_->setItem(row, column, item);
        }
    }
    clash_->setText(clashes.isEmpty() ? QString() : tr("一个按键只能做一件事：%1").arg(clashes.join(tr("；"))));
}
