// The HTML view shows fetched pages: it must read no local file, call out to no
// server and follow no link by itself.
#include "ScriptedHttpServer.h"

#include "platform/HtmlView.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using platform::HtmlView;

// Each slot makes its own view. The first two slots show it and wait for exposure, so loading and
// clicks happen on a widget that is on screen.
class tst_htmlview : public QObject {
    Q_OBJECT

private slots:
    // The page references four resources: a stylesheet and a picture by absolute file URL, the
    // same picture by a relative name, and an image on the scripted server. The text still
    // renders, but nothing is fetched.
    void loadsNoResource()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("secret.png");
        // A real 4x4 image and a real stylesheet are written, so a failure to load cannot come
        // from a missing file.
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        const QString sheet = dir.filePath("secret.css");
        QFile css(sheet);
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("body { color: red; }");
        css.close();
        ScriptedHttpServer server;
        const QUrl local = QUrl::fromLocalFile(picture);

        HtmlView view;
        view.setPage(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
                                    "<img src=\"%2\"><img src=\"secret.png\"><img src=\"%3\">text</body></html>")
                         .arg(QUrl::fromLocalFile(sheet).toString(), local.toString(), server.url("/track.png"))
                         .toUtf8());
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // right(4) checks only the tail of the plain text, since the test does not fix what is
        // rendered before it.
        QCOMPARE(view.toPlainText().right(4), QStringLiteral("text"));
        for (const QUrl& url : {local, QUrl::fromLocalFile(sheet), QUrl(server.url("/track.png"))}) {
            const QVariant image = view.document()->resource(QTextDocument::ImageResource, url);
            // For each refused URL the document holds an empty QByteArray, not an image. The URL
            // is printed when the check fails.
            QVERIFY2(image.typeId() == QMetaType::QByteArray && image.toByteArray().isEmpty(), qPrintable(url.toString()));
        }
        QVERIFY(server.requests().isEmpty());
    }

    void linksAreNotFollowed()
    {
        HtmlView view;
        view.setPage("<html><body><a href=\"http://127.0.0.1:1/elsewhere\">GO THERE GO THERE GO THERE</a></body></html>");
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QPoint onLink;
        // The loop scans the top-left area in steps of 4 by 2 pixels until anchorAt reports a
        // link. This gives a click point without knowing the font metrics.
        for (int y = 0; y < 60 && onLink.isNull(); y += 2)
            for (int x = 0; x < 200 && onLink.isNull(); x += 4)
                if (!view.anchorAt(QPoint(x, y)).isEmpty())
                    onLink = QPoint(x, y);
        QVERIFY(!onLink.isNull());
        QSignalSpy clicked(&view, &QTextBrowser::anchorClicked);

        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onLink);

        // The click still emits anchorClicked once, so the view's owner can act on it. The empty
        // source and the unchanged text show that the view itself went nowhere.
        QCOMPARE(clicked.size(), 1);
        QVERIFY(view.source().isEmpty());
        QCOMPARE(view.toPlainText(), QStringLiteral("GO THERE GO THERE GO THERE"));
        QVERIFY(view.isReadOnly());
    }

    // A known meta charset picks the decoding. With no charset, or with a name no codec knows, the
    // bytes are read as UTF-8.
    void pagesAreDecodedByTheirCharset_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("declared latin-1") << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xe9</body></html>")
                                          << QString::fromUtf8("café");
        QTest::newRow("utf-8 by default") << QByteArray("<html><body>caf\xc3\xa9</body></html>") << QString::fromUtf8("café");
        QTest::newRow("unknown charset read as utf-8")
            << QByteArray("<html><head><meta charset=\"x-no-such\"></head><body>caf\xc3\xa9</body></html>")
            << QString::fromUtf8("café");
    }
    void pagesAreDecodedByTheirCharset()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        HtmlView view;
        view.setPage(bytes);
        QCOMPARE(view.toPlainText(), text);
    }
};

QTEST_MAIN(tst_htmlview)
#include "tst_htmlview.moc"
