#pragma once

#include <QImage>
#include <QObject>
#include <QString>

namespace nippo {

class Site;
struct SealSettings;

// Draws the site agent's round red seal from the seal settings: a 60 × 60
// preview and its half-size copy for the sheet.
class SealMaker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPreviewSize = 60;

    explicit SealMaker(SealSettings &seal, QObject *parent = nullptr);

    SealSettings &seal() { return m_seal; }
    const QImage &preview() const { return m_preview; }  // the large image of the settings form
    const QImage &halfSize() const { return m_half; }  // the image the sheet shows

    // Draws one seal as the preview shows it.
    static QImage drawPreview(const SealSettings &seal);
    // Half width and height, each pixel the average of a 2 × 2 block.
    static QImage halveByAveraging(const QImage &image);
    // Half of the measured width of the name's first character, as the placement uses it.
    static int characterHalfWidth(const QString &name, int pointSize);
    // The name as code page 932 keeps it ("?" for what it cannot hold).
    static QString nameInCodePage(const QString &name);
    // The installed face that draws a stored seal font name (the face the
    // printing uses for it), for the font dialog to open on.
    static QString installedFace(const QString &storedName);
    // The name to store after the font dialog chose `face`: the stored name
    // while the face is still its stand-in, else the face.
    static QString nameToStore(const QString &storedName, const QString &face);

    void redrawPreview();  // after ▲▼◀▶+- and the size choice
    void update();  // 画像更新: preview, half-size copy, the sheet
    void applyNamePresets();  // on leaving the name or Enter
    // 文字サイズ chosen or left, and after the presets; false when the size
    // is not a number (the error is in lastError()).
    bool applyTwoCharacterRule();
    void confirmName(const QString &name);  // presets, two-character rule, update
    // The size box chosen or left; false when the two-character rule failed.
    bool chooseSize(const QString &size);
    void stepCircleSize(int delta);  // ▲ ▼
    void stepCircleWidth(int delta);  // ◀ ▶
    void stepSpacing(int delta);  // + -
    void setFont(const QString &family, int pointSize);  // フォント変更 confirmed
    QString lastError() const { return m_lastError; }

signals:
    void previewChanged();
    // The half-size copy changed: the sheet's seal image should show it.
    void sealUpdated();

private:
    SealSettings &m_seal;
    QImage m_preview;
    QImage m_half;
    QString m_lastError;
};

// The seal the image mode prints for list row `row`: the sheet's own seal
// values over the settings in use (the font name stays the settings').
SealSettings printedSealSettings(const Site &site, int row);

}  // namespace nippo
