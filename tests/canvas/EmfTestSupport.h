#pragma once
// Enhanced metafiles for the tests, written with libuemf (not with the
// reader under test): a picture of a given size in pixels of a 4-pixel-per-
// millimetre reference device, records appended one by one.
#include "TestSupport.h"

#include <QTemporaryDir>

extern "C" {
#include <uemf.h>
}

class EmfBuilder
{
public:
    explicit EmfBuilder(int width, int height)
    {
        m_path = m_dir.filePath(QStringLiteral("picture.emf")).toLocal8Bit();
        emf_start(m_path.constData(), 1 << 16, 1 << 16, &m_et);
        htable_create(128, 128, &m_eht);
        const U_RECTL bounds = rectl_set(pointl_set(0, 0), pointl_set(width - 1, height - 1));
        const U_RECTL frame = rectl_set(pointl_set(0, 0), pointl_set(width * 25, height * 25)); // 0.01 mm
        Add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(1000, 1000), sizel_set(250, 250), 0));
    }
    ~EmfBuilder()
    {
        if (m_et)
            emf_free(&m_et);
        if (m_eht)
            htable_free(&m_eht);
    }

    void Add(char *record) { emf_append(reinterpret_cast<U_ENHMETARECORD *>(record), m_et, 1); }
    EMFHANDLES *Handles() { return m_eht; }

    // A solid brush of the colour selected, then the shape.
    void FillRect(QRect r, QColor c, bool ellipse = false)
    {
        uint32_t brush = 0;
        Add(createbrushindirect_set(&brush, m_eht, logbrush_set(U_BS_SOLID, colorref3_set(c.red(), c.green(), c.blue()), 0)));
        Add(selectobject_set(brush, m_eht));
        Add(selectobject_set(U_NULL_PEN, m_eht));
        const U_RECTL box = rectl_set(pointl_set(r.left(), r.top()), pointl_set(r.right() + 1, r.bottom() + 1));
        Add(ellipse ? U_EMRELLIPSE_set(box) : U_EMRRECTANGLE_set(box));
        Add(deleteobject_set(&brush, m_eht));
    }

    QByteArray Finish()
    {
        Add(U_EMREOF_set(0, nullptr, m_et));
        emf_finish(m_et, m_eht);
        emf_free(&m_et);
        htable_free(&m_eht);
        return ReadAll(QString::fromLocal8Bit(m_path));
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    EMFTRACK *m_et = nullptr;
    EMFHANDLES *m_eht = nullptr;
};
