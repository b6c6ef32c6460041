/*
 * Builds a modal dialog for choosing a scalable font family that covers Japanese and a point size,
 * with a live sample, and returns the choice through chosenFont(). Both the family box and the
 * editable size box call showSample() when they change. showSample() starts from chosenFont(), so
 * the sample and the result share one clamping rule for the size.
 */
#include "fontchooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nippo {

namespace {

// Upper bound for both the size validator and the clamp in chosenFont(), so the size always stays
// within 1 to 999.
constexpr int kLargestSize = 999;
constexpr int kLargestSamplePixels = 48;

}  // namespace

FontChooser::FontChooser(const QFont &current, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("フォント変更"));

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("FontFamily"));
    m_family->setWritingSystem(QFontDatabase::Japanese);
    m_family->setFontFilters(QFontComboBox::ScalableFonts);
    m_family->setCurrentFont(current);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("FontSize"));
    m_size->setEditable(true);
    m_size->setValidator(new QIntValidator(1, kLargestSize, m_size));
    for (const int size : QFontDatabase::standardSizes())
        m_size->addItem(QString::number(size));
    // A font set in pixels reports pointSize() as -1, and qBound turns that into 1 rather than
    // leaving a negative entry.
    m_size->setCurrentText(QString::number(qBound(1, current.pointSize(), kLargestSize)));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("フォント(&F):"), m_family);
    fields->addRow(QStringLiteral("サイズ(&S):"), m_size);

    auto *sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
    m_sample = new QLabel(QStringLiteral("見本　工事日報　あア亜"), sampleBox);
    m_sample->setObjectName(QStringLiteral("FontSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(320, 72);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("決定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);

    connect(m_family, &QFontComboBox::currentFontChanged, this, &FontChooser::showSample);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontChooser::showSample);
    // Called once so that the sample matches the starting font before any change signal fires.
    showSample();
}

QFont FontChooser::chosenFont() const
{
    QFont font = m_family->currentFont();
    // Text the validator still allows while typing, such as an empty box, converts to 0 and is
    // clamped up to 1.
    font.setPointSize(qBound(1, m_size->currentText().toInt(), kLargestSize));
    return font;
}

void FontChooser::showSample()
{
    // Starts from the result font, so the sample uses the same clamped size; only the displayed
    // pixel size is capped below.
    QFont font = chosenFont();
    // A large size is shown no larger than the box holds.
    font.setPixelSize(qMin(kLargestSamplePixels, QFontInfo(font).pixelSize()));
    m_sample->setFont(font);
}

}  // namespace nippo
