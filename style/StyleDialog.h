#pragma once

#include "document/Timecode.h"
#include "style/StylePrefixes.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMouseEvent;
namespace Ui { class StyleDialog; }

// The style dialog: edits the stored style and hands back the style it
// ends with, saved or not.
class StyleDialog : public QDialog {
    Q_OBJECT
public:
    // Called on saving with the new style and the chosen time-line form,
    // before the style is stored, so that the document can be rewritten from
    // the style stored so far.
    using Restyler = std::function<void(const SubtitleStyle&, TimeLineForm)>;

    // `form` is the time-line form in force, shown by the check box.
    StyleDialog(Restyler restyle, QWidget* parent, TimeLineForm form = TimeLineForm::Colon);
    ~StyleDialog() override;

    const SubtitleStyle& style() const { return style_; }
    TimeLineForm timeLineForm() const;

    void LoadDialogState();
    void FillDefaultFields();
    void FillCustomFields(bool storedPositions);
    void ComposeStylePrefixes();
    StyleFields fields() const;
    bool defaultChecked() const;

    void defaultToggled();
    void chooseColor();
    void showFontNames();
    void fontNameChosen();
    void showFontSizes();
    void fontSizeChosen();
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillOnOpening();
    void takeFinalStyle();
    bool leftFieldKeyDown(const QKeyEvent& key);
    bool topFieldKeyDown(const QKeyEvent& key);
    bool isPositionKey(const QKeyEvent& key) const;

    void runReported(void (StyleDialog::*handler)());
    bool positionKeyPressed(QObject* edit, const QKeyEvent& key);
    void panelReleased(QObject* panel, const QMouseEvent& release);
    void setDefaultChecked(bool checked);
    void fillPanels(const QString& colorText, const QString& fontName, const QString& size);
    void setPanelColor(const QColor& color);
    void showList(QComboBox* list);
    void chooseFromList(QComboBox* list, QLabel* panel);
    void namePanels();
    void nameFields();
    void centreOnScreen();

    std::unique_ptr<Ui::StyleDialog> ui;
    Restyler restyle_;
    SubtitleStyle style_;
    QColor lastConfirmedColor_ = Qt::black;
};
