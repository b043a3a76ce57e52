/*
 * Makes text safe to show as rich text by replacing characters one after another in a single copy,
 * so a<b becomes a&lt;b.
 */
#include "HtmlText.h"

namespace HtmlText {

// Escape a text once only: a second pass would turn &lt; into &amp;lt;.
QString escaped(QString text)
{
    // The ampersand first, so that the entities' own ampersands stay.
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    text.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    text.replace(QLatin1Char('^'), QStringLiteral("&circ;"));
    text.replace(QLatin1Char('~'), QStringLiteral("&tilde;"));
    text.replace(QChar(0x20AC), QStringLiteral("&euro;"));
    text.replace(QChar(0x00A9), QStringLiteral("&copy;"));
    return text;
}

} // namespace HtmlText
