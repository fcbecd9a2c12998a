#pragma once
// The app's label: keeps the text exactly as stored and renders its colour tags
// ("<color=#F56511FF>Pending</color>") and link tags ("<link=https://...>here</link>").
// Everything else is escaped, so text from the server can never inject markup.
// A tapped link opens in the browser, web addresses only.
#include <QColor>
#include <QLabel>

namespace zuvo {

class ZLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ZLabel(QWidget* parent = nullptr);
    explicit ZLabel(const QString& text, QWidget* parent = nullptr);
    void setStoredText(const QString& text);
    QString storedText() const { return m_stored; }
    // Links found in the stored text, in order (for tests and automation).
    QStringList links() const;
    void activateLink(const QString& url);

    static QString toHtml(const QString& stored, QStringList* links = nullptr);
    // The colour a colour tag's text is drawn in.
    static QColor shownColour(const QColor& tag);
    static bool isWebAddress(const QString& url);

  private:
    QString m_stored;
};

} // namespace zuvo
