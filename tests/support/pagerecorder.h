/*
 * A PageDevice for tests that records draw calls page by page. begin clears the one
 * RecordingCanvas and hands it out, each newPage copies its calls into `pages` and clears it, and
 * end appends the last page.
 */
#pragma once

#include "output/pagecanvas.h"
#include "output/printrun.h"

#include <QList>
#include <QString>

namespace nippo::test {

// A device that keeps the calls of every page.
class PageRecorder : public PageDevice
{
public:
    QString title;
    QList<QList<DrawCall>> pages;
    bool failBegin = false;

    PageCanvas *begin(const QString &documentTitle) override
    {
        // With failBegin set, begin returns nullptr and leaves title and the canvas unchanged.
        if (failBegin)
            return nullptr;
        title = documentTitle;
        m_canvas.calls.clear();
        return &m_canvas;
    }
    bool newPage() override
    {
        pages << m_canvas.calls;
        m_canvas.calls.clear();
        return true;
    }
    bool end() override
    {
        // The canvas is not cleared here, and `pages` is never cleared, so a second run appends
        // after the first run's pages.
        pages << m_canvas.calls;
        return true;
    }
    const RecordingCanvas &canvas() const { return m_canvas; }

private:
    RecordingCanvas m_canvas;
};

}  // namespace nippo::test
