/*
 * Seeks a video player while an arrow picture lies over the image. One overlay slot is filled, a
 * wait lets the arrow be seen, the player seeks, and a guard object empties the slot as its block
 * ends. The waits let messages run, so the player may be destroyed meanwhile; it is held by
 * QPointer and tested again after each wait.
 */
#include "analysis/SkipOverlay.h"

#include "analysis/Playback.h"
#include "app/LanguageTable.h"
#include "platform/SystemHelpers.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/WindowParts.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// Takes the arrow off again, however the skip ends.
class OverlayOff
{
public:
    explicit OverlayOff(TVideoEngine *player) : m_player(player) {}
    ~OverlayOff()
    {
        if (!m_player)
            return;
        DelayWithMessages(300);
        if (!m_player)
            return;
        m_player->Player()->SetImageOverlayEnabled(kSkipOverlaySlot, false);
        m_player->Player()->ImageOverlay(kSkipOverlaySlot).Picture = QImage();
        m_player->RefreshPlayerOverlays();
        QCoreApplication::processEvents();
    }
    OverlayOff(const OverlayOff &) = delete;
    OverlayOff &operator=(const OverlayOff &) = delete;

private:
    QPointer<TVideoEngine> m_player;
};
} // namespace

void ShowSkipOverlay(TVideoEngine *player, int seconds, qint64 lower, qint64 upper)
{
    if (!player)
        return;
    QPointer<TVideoEngine> guard(player);
    BusyCursor busy;
    {
        // This object is declared inside the inner block and after the busy cursor, so its
        // destructor, with its own 300 ms wait, has finished before the cursor object is
        // destroyed.
        OverlayOff off(player);
        int left = 0;
        ImageOverlaySlot &slot = player->Player()->ImageOverlay(kSkipOverlaySlot);
        slot.Picture = Playback::SkipOverlayPicture(player->VideoWidth(), seconds, LangText[2017], &left);
        slot.Left = left;
        slot.Top = player->VideoHeight() / 2 - slot.Picture.height() / 2;
        slot.Width = slot.Height = 0;
        slot.AlphaBlend = false;
        slot.Transparent = true;
        slot.UseTransparentColor = true;
        slot.TransparentColorValue = Playback::SkipOverlayTransparent();
        player->Player()->SetImageOverlayEnabled(kSkipOverlaySlot, true);
        player->RefreshPlayerOverlays();
        DelayWithMessages(300);
        if (!guard)
            return;
        // The state is read before the seek, so only a player that was playing at that moment is
        // started again.
        const bool playing = player->PlayerState() == ps_Playing;
        const qint64 target = Playback::SkipTarget(player->PlayerFramePosition(), player->PlayerFrameRate(), seconds,
                                                   lower, upper);
        player->SetPlayerFramePosition(target);
        if (playing)
            player->RunPlayer();
    }
}
