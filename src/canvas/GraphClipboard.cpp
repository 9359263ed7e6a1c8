// The canvas on the system clipboard: its records under its own MIME type,
// plus whatever pictures the view adds for the other formats.
#include "canvas/DiagramGraph.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void TDiagramGraph::CopyToClipboard(bool selectedOnly)
{
    const TGraphObjectList &list = selectedOnly ? m_selectedObjects : m_objects;
    if (list.IsEmpty())
        return;
    auto *mime = new QMimeData;
    if (m_clipboardFormats.Has(TGraphClipboardFormat::cfNative))
        mime->setData(QString::fromLatin1(GraphClipboardMimeType), WriteObjects(list));
    AddClipboardPictures(*mime, list, m_clipboardFormats);
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool TDiagramGraph::PasteFromClipboard()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(GraphClipboardMimeType);
    if (!mime || !mime->hasFormat(type))
        return false;
    PasteFromBytes(mime->data(type));
    return true;
}
