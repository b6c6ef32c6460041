/*
 * Lays out the work-line form as fixed-geometry widgets and mirrors a WorkLineInput. User edits
 * flow from the combo boxes, buttons and date fields into m_input's methods. m_input's changed
 * signal drives redraw(), which writes the line's texts, pick lists, weekdays and caption colours
 * back, with m_redrawing keeping that write-back from counting as typing. editLine() opens the
 * dialog modally for one line and applies it after exec() returns. typeAhead() and takeTypeAhead()
 * carry keys typed before a box had the focus into the first box that takes it. The event filter
 * handles Enter chaining, calendar opening, double-click clearing and focus bookkeeping.
 */
#include "inputdialog.h"

#include "document/fieldschema.h"
#include "editing/sheeteditor.h"
#include "ui/fitting.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace nippo {

namespace {

using Box = WorkLineInput::Box;

const QColor kDialogBlue(16, 70, 180);

// Maps the input's caption state to a label colour; White falls out of the switch to the white
// default.
QColor captionColour(WorkLineInput::Caption caption)
{
    switch (caption) {
    case WorkLineInput::Caption::Yellow: return Qt::yellow;
    case WorkLineInput::Caption::Green: return QColor(0, 255, 0);
    case WorkLineInput::Caption::White: break;
    }
    return Qt::white;
}

QString dialogCaption(SheetField field)
{
    return captionOf(field, CaptionPlace::Dialog);
}

}  // namespace

InputDialog::InputDialog(Site &site, SheetCommands &commands, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_input(site, commands, dialogs)
{
    setObjectName(QStringLiteral("nipoinput"));
    setWindowTitle(QStringLiteral("日報入力フォーム"));
    // The form uses absolute geometry throughout, so its size is fixed to match the panel
    // rectangles below.
    setFixedSize(760, 480);
    paintBackground(this, kDialogBlue);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setFont(QFont(QStringLiteral("Tahoma"), 10));

    makeLabel(this, QStringLiteral("Label20"), QStringLiteral("行No."), QRect(10, 6, 50, 22));
    // Shows the line number; redraw() leaves it blank when line() is 0 or less.
    m_line = makeLabel(this, QStringLiteral("Label21"), {}, QRect(60, 6, 40, 22));
    QFont lineFont = m_line->font();
    lineFont.setBold(true);
    lineFont.setPointSize(14);
    m_line->setFont(lineFont);
    QLabel *credits = makeLabel(this, QStringLiteral("Label22"), QStringLiteral("newすいすい工事日報  Var  2.01"),
                                QRect(520, 6, 230, 18));
    credits->setAlignment(Qt::AlignRight);

    // m_boxes is indexed directly by Box value from Trade through Weather, so it is sized before
    // any addBox() writes into it; box(), redraw() and eventFilter() all rely on that range.
    m_boxes.resize(Box::Weather + 1);
    auto *upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("Panel8"));
    upper->setGeometry(0, 30, 760, 256);
    buildUpperPanel(upper);
    // The thin red strip between the two panels is the error bar that registerLine() flashes.
    m_errorBar = new QWidget(this);
    m_errorBar->setObjectName(QStringLiteral("Panel4"));
    m_errorBar->setGeometry(0, 288, 760, 6);
    paintBackground(m_errorBar, Qt::red);
    m_errorBar->hide();
    auto *lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("Panel7"));
    lower->setGeometry(0, 296, 760, 184);
    buildLowerPanel(lower);
    // Mouse tracking makes plain pointer moves reach the filter, which closes the row chooser
    // whenever the pointer crosses either panel.
    for (QWidget *panel : {upper, lower}) {
        panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }

    connect(&m_input, &WorkLineInput::changed, this, &InputDialog::redraw);
    // The dialog's result follows m_input.accepted(), so closing through the input ends exec() as
    // accepted or rejected.
    connect(&m_input, &WorkLineInput::closeRequested, this, [this] {
        if (m_input.accepted())
            accept();
        else
            reject();
    });
    // Fills every box from the line's state before the dialog is first shown.
    redraw();
}

QLabel *InputDialog::addCaption(QWidget *panel, Box box, const QString &name, const QString &text,
                                const QRect &geometry)
{
    QLabel *label = makeLabel(panel, name, text, geometry);
    // m_captions is keyed by Box so that redraw() can colour each caption from m_input.caption().
    m_captions.insert(box, label);
    return label;
}

QComboBox *InputDialog::addBox(QWidget *panel, Box box, const QRect &geometry)
{
    auto *combo = new QComboBox(panel);
    // Names number the boxes from 1 in Box order: a box whose value is 3 is named ComboBox4.
    combo->setObjectName(QStringLiteral("ComboBox%1").arg(int(box) + 1));
    combo->setGeometry(geometry);
    combo->setEditable(true);
    // NoInsert keeps typed text out of the item list, so the items come only from code.
    combo->setInsertPolicy(QComboBox::NoInsert);
    fitPopupToEntries(combo);
    // The filter watches both the combo and its line edit, because focus-in and key events may
    // reach either one, while focus-out is acted on only for the combo itself.
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
    m_boxes[box] = combo;
    const auto typed = [this, box](const QString &text) {
        // What redraw() puts into a box is the line's own text, not an edit.
        if (m_redrawing)
            return;
        if (box == Box::Content1 || box == Box::Content2)
            m_input.contentEdited(box == Box::Content1 ? 1 : 2, text);
        else
            m_input.setText(box, text);
    };
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, typed);
    // The line takes what the box shows, also what it completes ("A" shows "A電気").
    onShownText(combo, this, [this, box, typed](const QString &text) {
        // Comparing with the line's text first stops an echo: text that the line already holds is
        // not fed back into it.
        if (text != m_input.text(box))
            typed(text);
    });
    connect(combo, &QComboBox::activated, this, [this, box, combo](int index) {
        const QString text = combo->itemText(index);
        // Leaving a box activates the item its text matches; a box left as it
        // was found is no pick (it would refill the people or the actual).
        if (m_leavingBox == box && text == m_textAtFocus)
            return;
        // Trade, the two contents and Planned have their own pick handlers; any other box takes
        // the item as its text and is marked as touched.
        switch (box) {
        case Box::Trade: m_input.tradePicked(text); break;
        case Box::Content1: m_input.contentEdited(1, text); break;
        case Box::Content2: m_input.contentEdited(2, text); break;
        case Box::Planned: m_input.plannedPicked(text); break;
        default:
            m_input.setText(box, text);
            m_input.fieldTouched(box);
            break;
        }
    });
    return combo;
}

void InputDialog::buildUpperPanel(QWidget *panel)
{
    addCaption(panel, Box::Trade, QStringLiteral("Label1"), dialogCaption(SheetField::Trade), QRect(10, 8, 96, 26));
    addBox(panel, Box::Trade, QRect(106, 8, 200, 26));
    addCaption(panel, Box::Responsible, QStringLiteral("Label2"), dialogCaption(SheetField::Responsible),
               QRect(316, 8, 80, 26));
    addBox(panel, Box::Responsible, QRect(396, 8, 140, 26));
    addCaption(panel, Box::Confirmation, QStringLiteral("Label3"), dialogCaption(SheetField::Confirmation),
               QRect(316, 40, 80, 26));
    addBox(panel, Box::Confirmation, QRect(396, 40, 140, 26));
    // 同人物 passes straight to the input, with no change to the dialog itself.
    connect(makeButton(panel, QStringLiteral("Button17"), QStringLiteral("同人物"), QRect(540, 40, 64, 26)),
            &QPushButton::clicked, &m_input, &WorkLineInput::sameResponsible);
    connect(makeButton(panel, QStringLiteral("Button9"), QStringLiteral("設定呼出"), QRect(640, 8, 110, 58)),
            &QPushButton::clicked, this, [this] { openSettings(MasterListEditor::Mode::PickWorker); });

    makeLabel(panel, QStringLiteral("Label15"), QStringLiteral("行No."), QRect(106, 76, 44, 24));
    // The caption is the source row for copying; redraw() replaces the starting 14 with
    // m_input.copyRow().
    m_copyRow = makeButton(panel, QStringLiteral("Button21"), QStringLiteral("14"), QRect(150, 76, 40, 24));
    makeLabel(panel, QStringLiteral("Label16"), QStringLiteral("と作業内容が同じなので"), QRect(196, 76, 170, 24));
    connect(makeButton(panel, QStringLiteral("Button20"), QStringLiteral("複写する"), QRect(366, 76, 80, 24)),
            &QPushButton::clicked, &m_input, &WorkLineInput::copyFromRow);

    addCaption(panel, Box::Content1, QStringLiteral("Label4"), dialogCaption(SheetField::Content1),
               QRect(10, 108, 96, 26));
    addBox(panel, Box::Content1, QRect(106, 108, 530, 26));
    addBox(panel, Box::Content2, QRect(106, 138, 530, 26));
    connect(makeButton(panel, QStringLiteral("Button12"), QStringLiteral("設定呼出"), QRect(640, 108, 110, 26)),
            &QPushButton::clicked, this, [this] { openSettings(MasterListEditor::Mode::PickUpperContent); });
    connect(makeButton(panel, QStringLiteral("Button13"), QStringLiteral("設定呼出"), QRect(640, 138, 110, 26)),
            &QPushButton::clicked, this, [this] { openSettings(MasterListEditor::Mode::PickLowerContent); });
    // The safety caption is a plain label outside m_captions, so redraw() never changes its
    // colour.
    makeLabel(panel, QStringLiteral("Label5"), dialogCaption(SheetField::Safety1), QRect(10, 176, 96, 56));
    addBox(panel, Box::Safety1, QRect(106, 176, 530, 26));
    addBox(panel, Box::Safety2, QRect(106, 206, 530, 26));

    // The row chooser, two rows of seven, over the content lines.
    m_rowChooser = new QWidget(panel);
    m_rowChooser->setObjectName(QStringLiteral("Panel9"));
    // Seven 36-pixel columns by two 28-pixel rows plus a 2-pixel margin on each side: 256 by 60
    // pixels.
    m_rowChooser->setGeometry(150, 100, 7 * 36 + 4, 2 * 28 + 4);
    m_rowChooser->setAutoFillBackground(true);
    for (int n = 1; n <= 14; ++n) {
        QPushButton *number = makeButton(m_rowChooser, QStringLiteral("Button%1").arg(21 + n), QString::number(n),
                                         QRect(2 + 36 * ((n - 1) % 7), 2 + 28 * ((n - 1) / 7), 34, 26));
        // Picking a number sets the copy row and closes the chooser; the filter also closes it on
        // pointer moves over the panels.
        connect(number, &QPushButton::clicked, this, [this, n] {
            m_input.setCopyRow(n);
            m_rowChooser->hide();
        });
    }
    m_rowChooser->hide();
    connect(m_copyRow, &QPushButton::clicked, this, [this] {
        m_rowChooser->show();
        m_rowChooser->raise();
    });
}

void InputDialog::buildLowerPanel(QWidget *panel)
{
    // Each counter row binds a box to its sheet field, its caption label and its plus and minus
    // buttons.
    struct Counter {
        Box box;
        SheetField field;
        const char *captionName;
        const char *plus;
        const char *minus;
    };
    const Counter counters[] = {
        {Box::Planned, SheetField::Planned, "Label7", "Button3", "Button4"},
        {Box::Actual, SheetField::Actual, "Label8", "Button5", "Button6"},
        {Box::Overtime, SheetField::Overtime, "Label9", "Button7", "Button8"},
    };
    for (int i = 0; i < 3; ++i) {
        const Counter &counter = counters[i];
        // Rows are 32 pixels apart: y is 8, 40 and 72.
        const int y = 8 + 32 * i;
        addCaption(panel, counter.box, QString::fromLatin1(counter.captionName), dialogCaption(counter.field),
                   QRect(10, y, 90, 26));
        addBox(panel, counter.box, QRect(100, y, 72, 26));
        const Box box = counter.box;
        // The box is captured by value, so each plus and minus pair steps its own counter in the
        // given direction.
        const auto step = [this, box](int direction) {
            if (box == Box::Planned)
                m_input.stepPlanned(direction);
            else if (box == Box::Actual)
                m_input.stepActual(direction);
            else
                m_input.stepOvertime(direction);
        };
        connect(makeButton(panel, QString::fromLatin1(counter.plus), QStringLiteral("＋"), QRect(176, y, 30, 26)),
                &QPushButton::clicked, this, [step] { step(1); });
        connect(makeButton(panel, QString::fromLatin1(counter.minus), QStringLiteral("-"), QRect(208, y, 30, 26)),
                &QPushButton::clicked, this, [step] { step(-1); });
    }
    // The inspection caption is likewise a plain label whose colour redraw() never changes.
    makeLabel(panel, QStringLiteral("Label10"), dialogCaption(SheetField::Inspection), QRect(10, 104, 90, 26));
    QComboBox *inspection = addBox(panel, Box::Inspection, QRect(100, 104, 138, 26));
    QPalette red = inspection->palette();
    red.setColor(QPalette::Text, Qt::red);
    inspection->setPalette(red);

    const SheetField dateFields[] = {SheetField::InstructionDate, SheetField::WorkDate};
    for (int i = 0; i < 2; ++i) {
        const int y = 8 + 32 * i;
        const Box box = i == 0 ? Box::InstructionDate : Box::WorkDate;
        addCaption(panel, box, QStringLiteral("Label%1").arg(11 + i), dialogCaption(dateFields[i]),
                   QRect(256, y, 60, 26));
        auto *date = new QLineEdit(panel);
        date->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        date->setGeometry(316, y, 150, 26);
        // Read-only, so a date changes only through the calendar, which the filter opens on a
        // press or on a key that opensCalendar() accepts.
        date->setReadOnly(true);
        date->installEventFilter(this);
        m_dates[i] = date;
        makeLabel(panel, QStringLiteral("Label%1").arg(23 + 2 * i), QStringLiteral("（"), QRect(468, y, 14, 26));
        m_weekdays[i] = makeLabel(panel, QStringLiteral("Label%1").arg(13 + i), {}, QRect(482, y, 16, 26));
        makeLabel(panel, QStringLiteral("Label%1").arg(24 + 2 * i), QStringLiteral("）"), QRect(498, y, 14, 26));
    }
    addCaption(panel, Box::Weather, QStringLiteral("Label19"), dialogCaption(SheetField::Weather),
               QRect(256, 72, 60, 26));
    QComboBox *weather = addBox(panel, Box::Weather, QRect(316, 72, 110, 26));
    // Weather is the one box whose items are set here; redraw() never refills it.
    weather->addItems(weatherChoices());
    const std::pair<const char *, const char *> weatherButtons[] = {
        {"Button10", "晴れ"}, {"Button14", "晴れ/曇り"}, {"Button16", "曇り"}, {"Button15", "雨"}};
    int x = 256;
    for (const auto &[name, text] : weatherButtons) {
        const QString weatherText = QString::fromUtf8(text);
        // Labels longer than two characters get the wider button, so x runs 256, 310 (for 晴れ/曇り,
        // 76 wide), 390 and 444.
        const int width = weatherText.size() > 2 ? 76 : 50;
        connect(makeButton(panel, QString::fromLatin1(name), weatherText, QRect(x, 104, width, 26)),
                &QPushButton::clicked, this, [this, weatherText] {
                    m_input.setWeather(weatherText);
                    // Focus moves to 登録, so Enter then registers the line.
                    m_registerButton->setFocus();
                });
        x += width + 4;
    }

    QPushButton *registerButton =
        makeButton(panel, QStringLiteral("Button1"), QStringLiteral("登録"), QRect(560, 8, 190, 96));
    m_registerButton = registerButton;
    QFont big = registerButton->font();
    big.setPointSize(18);
    big.setBold(true);
    registerButton->setFont(big);
    connect(registerButton, &QPushButton::clicked, this, &InputDialog::registerLine);
    connect(makeButton(panel, QStringLiteral("Button2"), QStringLiteral("Clear"), QRect(560, 112, 92, 36)),
            &QPushButton::clicked, &m_input, &WorkLineInput::clear);
    connect(makeButton(panel, QStringLiteral("Button11"), QStringLiteral("閉じる"), QRect(658, 112, 92, 36)),
            &QPushButton::clicked, &m_input, &WorkLineInput::closeWithoutApplying);
}

QComboBox *InputDialog::box(Box box) const
{
    // Any Box value after Weather has no combo box here and gives nullptr.
    return box <= Box::Weather ? m_boxes[box] : nullptr;
}

void InputDialog::setMasterListPicker(MasterListEditor *lists, std::function<void(MasterListEditor::Mode)> openForPick)
{
    m_lists = lists;
    m_openForPick = std::move(openForPick);
    m_input.setMasterLists(lists);
}

void InputDialog::openSettings(MasterListEditor::Mode mode)
{
    // Without the lists or the opener that setMasterListPicker() sets, 設定呼出 does nothing.
    if (!m_lists || !m_openForPick)
        return;
    MasterListEditor &lists = *m_lists;
    // The pick signals reach m_input only while the m_openForPick call runs, so picks made in the
    // master lists at any other time leave this line alone.
    const auto workerConnection =
        connect(&lists, &MasterListEditor::workerPicked, &m_input, &WorkLineInput::workerPicked);
    const auto contentConnection =
        connect(&lists, &MasterListEditor::contentPicked, &m_input, &WorkLineInput::contentPicked);
    m_openForPick(mode);
    disconnect(workerConnection);
    disconnect(contentConnection);
    // settingsClosed() is told whether the worker list was the one opened.
    m_input.settingsClosed(mode == MasterListEditor::Mode::PickWorker);
}

void InputDialog::editLine(int k, const QString &typed)
{
    m_input.openForLine(k);
    // m_opening makes the first box that takes the focus select its text whatever the focus
    // reason, so the queued keys replace that text.
    m_typeAhead = typed;
    m_opening = true;
    // exec() blocks until the dialog closes; afterwards any unused type-ahead is dropped, and
    // applyToSheet() is called whether the dialog was accepted or not.
    exec();
    m_typeAhead.clear();
    m_input.applyToSheet();
}

void InputDialog::typeAhead(const QString &text)
{
    // Text always joins the queue first; it is inserted at once only when one of this dialog's
    // line edits has the focus after the opening focus-in. Otherwise the next focus-in's deferred
    // call picks it up.
    m_typeAhead += text;
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!m_opening && field && field->window() == this)
        takeTypeAhead(field);
}

void InputDialog::takeTypeAhead(QLineEdit *field)
{
    if (m_typeAhead.isEmpty())
        return;
    // Inserted as typed, without completion: a key that came early is kept
    // as it was typed, and none replaces another.
    field->insert(std::exchange(m_typeAhead, QString()));
}

void InputDialog::showEvent(QShowEvent *event)
{
    // Each showing activates the input again and starts with the row chooser closed.
    m_input.activate();
    m_rowChooser->hide();
    QDialog::showEvent(event);
}

void InputDialog::closeEvent(QCloseEvent *event)
{
    // The window's close box applies the line as it stands.
    if (event->spontaneous()) {
        m_input.closeByFrame();
        // Marks the result as Accepted and hides, instead of letting QDialog's close handling
        // reject; hiding the dialog ends exec().
        setResult(QDialog::Accepted);
        hide();
        event->accept();
        return;
    }
    // Closes that are not spontaneous, such as those made from code, get QDialog's own handling.
    QDialog::closeEvent(event);
}

void InputDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc backs out like 閉じる; Enter presses the button that has the focus
    // (the Enter chain of the fields ends on 登録).
    if (event->key() == Qt::Key_Escape) {
        m_input.closeWithoutApplying();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only a focused push button is clicked; Enter anywhere else goes on to QDialog.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void InputDialog::registerLine()
{
    // When fields are missing, the red bar shows for 800 ms; the timer is parented to the bar and
    // hides it.
    if (m_input.registerLine() == WorkLineInput::Outcome::Missing) {
        m_errorBar->show();
        QTimer::singleShot(800, m_errorBar, &QWidget::hide);
    }
}

void InputDialog::redraw()
{
    // The rollback keeps m_redrawing true until redraw() returns, so setEditText() and the item
    // changes below are not taken as typing.
    const QScopedValueRollback<bool> redrawing(m_redrawing, true);
    m_line->setText(m_input.line() > 0 ? QString::number(m_input.line()) : QString());
    for (int i = Box::Trade; i <= Box::Weather; ++i) {
        QComboBox *combo = m_boxes[i];
        const QStringList items = m_input.pickList(Box(i));
        // Items are replaced only when the list differs, so a box whose list is unchanged is left
        // alone; Weather's fixed choices are skipped.
        if (i != Box::Weather) {
            QStringList current;
            for (int item = 0; item < combo->count(); ++item)
                current << combo->itemText(item);
            if (current != items) {
                combo->clear();
                combo->addItems(items);
            }
        }
        const QString text = m_input.text(Box(i));
        // The edit text is set only when it differs, so a box that already holds the text keeps
        // its cursor and selection.
        if (combo->currentText() != text)
            combo->setEditText(text);
    }
    for (int i = 0; i < 2; ++i) {
        const QString text = m_input.text(i == 0 ? Box::InstructionDate : Box::WorkDate);
        if (m_dates[i]->text() != text)
            m_dates[i]->setText(text);
    }
    m_weekdays[0]->setText(m_input.instructionWeekday());
    m_weekdays[1]->setText(m_input.workWeekday());
    // Each caption gets the colour of its own box's caption state.
    for (auto it = m_captions.cbegin(); it != m_captions.cend(); ++it) {
        QPalette palette = it.value()->palette();
        palette.setColor(QPalette::WindowText, captionColour(m_input.caption(Box(it.key()))));
        it.value()->setPalette(palette);
    }
    m_copyRow->setText(QString::number(m_input.copyRow()));
}

namespace {

// Enter, Space, F4 or Alt+↓ on a date field opens the calendar, as a click does.
bool opensCalendar(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // The keypad flag is ignored, so the keypad's Enter counts as Enter with no modifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4: return modifiers == Qt::NoModifier;
    case Qt::Key_Down: return modifiers == Qt::AltModifier;
    default: return false;
    }
}

}  // namespace

bool InputDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Any pointer move over either panel closes the row chooser, and the event still goes on.
    if (event->type() == QEvent::MouseMove
        && (watched->objectName() == QLatin1String("Panel8") || watched->objectName() == QLatin1String("Panel7"))) {
        m_rowChooser->hide();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        // A press or a calendar key on a date field opens that field's calendar and is consumed,
        // so the read-only field never sees it.
        if (watched == m_dates[i] && (event->type() == QEvent::MouseButtonPress || opensCalendar(event))) {
            if (i == 0)
                m_input.pickInstructionDate();
            else
                m_input.pickWorkDate();
            return true;
        }
    }
    // Finds the box the event belongs to, whether it was sent to the combo or to its line edit,
    // and handles at most that one box before the break.
    for (int i = Box::Trade; i <= Box::Weather; ++i) {
        QComboBox *combo = m_boxes[i];
        if (!combo || (watched != combo && watched != combo->lineEdit()))
            continue;
        const Box box = Box(i);
        if (event->type() == QEvent::FocusIn && combo->isEditable()) {
            // Typing replaces what the box holds, after a click or Tab and at
            // opening; the window coming back to the front (from a popup or
            // another window) leaves the text as the user left it. The box
            // itself takes the focus for its line edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // std::exchange clears m_opening at the first focus-in, so only that first focus after
            // editLine() selects regardless of its reason.
            const bool selects = std::exchange(m_opening, false)
                || (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
            // A zero timer runs this after the focus change completes; inserting the queued keys
            // over the selection makes them replace the box's text.
            QTimer::singleShot(0, combo->lineEdit(), [this, field = combo->lineEdit(), selects] {
                if (selects)
                    field->selectAll();
                takeTypeAhead(field);
            });
            // Kept so that the activated handler can tell a box left unchanged on focus-out from a
            // real pick.
            m_textAtFocus = m_input.text(box);
        } else if (event->type() == QEvent::FocusOut && watched == combo) {
            // Marks the box only until the event loop runs again, which covers the activated
            // signal that leaving the box sends.
            m_leavingBox = box;
            QTimer::singleShot(0, this, [this] { m_leavingBox = -1; });
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_input.fieldTouched(box);
        } else if (event->type() == QEvent::MouseButtonDblClick && box <= Box::Inspection) {
            m_input.clearBox(box);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter moves in Box order to the next box, and from Overtime on to 登録. For boxes
                // after Inspection it is not consumed and goes on as usual.
                QWidget *next = box < Box::Overtime ? static_cast<QWidget *>(m_boxes[i + 1])
                                                    : static_cast<QWidget *>(m_registerButton);
                if (box <= Box::Inspection) {
                    next->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nippo
