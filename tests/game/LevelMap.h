#pragma once
// A chapter's top view drawn from the level as the game scene builds it: walls, doors,
// interactable objects, trigger volumes and the walkable floors as SVG rectangles, north up,
// with the objects' names. The chapter tests add their own lines (paths, pillars) and, with
// GW_LEVEL_MAP set to a file name, write the picture there (scripts/draw-level-maps makes the
// pictures in docs/ so).

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshShape.h"
#include "player/DroneMovement.h"
#include "player/PlayerMovement.h"

namespace levelmap {

struct Area {
    float x0, z0, x1, z1;     // the world's extent drawn (x east, z north)
    float scale;              // pixels per world unit
    float floorBelow = 1e9f;  // floors whose top lies under this height are left out (the ground)
};

class Map {
  public:
    explicit Map(const Area& a) : a_(a) {
        svg_ << "<svg xmlns='http://www.w3.org/2000/svg' width='" << (a.x1 - a.x0) * a.scale
             << "' height='" << (a.z1 - a.z0) * a.scale
             << "' font-family='sans-serif' font-size='10'>\n"
             << "<rect width='100%' height='100%' fill='#f4f1ea'/>\n";
    }

    float X(float x) const { return (x - a_.x0) * a_.scale; }
    float Y(float z) const { return (a_.z1 - z) * a_.scale; }

    void Rect(const gw::Collider& c, const char* fill, const char* stroke, float opacity) {
        gw::Vec3 mn, mx;
        c.worldGeometry().Aabb(mn, mx);
        if (mx.x < a_.x0 || mn.x > a_.x1 || mx.z < a_.z0 || mn.z > a_.z1) return;
        if (mx.x - mn.x > a_.x1 - a_.x0 || mx.z - mn.z > a_.z1 - a_.z0) return;
        svg_ << "<rect x='" << X(mn.x) << "' y='" << Y(mx.z) << "' width='"
             << (mx.x - mn.x) * a_.scale << "' height='" << (mx.z - mn.z) * a_.scale << "' fill='"
             << fill << "' fill-opacity='" << opacity << "' stroke='" << stroke << "'/>\n";
    }

    // Names go over every shape, so none is hidden under a volume drawn later.
    void Label(const gw::Vec3& p, const std::string& text, const char* colour = "#000") {
        labels_ << "<text x='" << X(p.x) + 3 << "' y='" << Y(p.z) - 3 << "' fill='" << colour
                << "'>" << text << "</text>\n";
    }

    void Line(const std::vector<gw::Vec3>& points, const char* stroke) {
        svg_ << "<polyline fill='none' stroke='" << stroke << "' stroke-width='2' points='";
        for (const gw::Vec3& q : points) svg_ << X(q.x) << ',' << Y(q.z) << ' ';
        svg_ << "'/>\n";
    }

    void Dot(const gw::Vec3& p, const char* fill) {
        svg_ << "<circle cx='" << X(p.x) << "' cy='" << Y(p.z) << "' r='4' fill='" << fill
             << "'/>\n";
    }

    // Every collider of the active scene, coloured by what it is: grey walls, red doors, amber
    // interactable objects (layer "Default"), blue trigger volumes (not the area markers, which
    // cover whole rooms), green raised floors and steps, purple mechanisms and enemies. The
    // player's character and the drone are left out.
    void Colliders(gw::Engine& e) {
        std::vector<const gw::GameObject*> skipUnder;
        for (const PlayerMovement* p : e.FindObjectsOfType<PlayerMovement>())
            skipUnder.push_back(&p->gameObject());
        for (const DroneMovement* d : e.FindObjectsOfType<DroneMovement>())
            skipUnder.push_back(&d->gameObject());
        for (gw::Collider* c : e.FindObjectsOfType<gw::Collider>()) {
            gw::GameObject& o = c->gameObject();
            if (Under(o, skipUnder)) continue;
            const gw::MeshShape* shape = o.GetComponent<gw::MeshShape>();
            const gw::ShapeRole role = shape ? shape->role() : gw::ShapeRole::Scenery;
            gw::Vec3 mn, mx;
            c->worldGeometry().Aabb(mn, mx);
            if (c->isTrigger() && role != gw::ShapeRole::Enemy) {
                if (o.tag() == "BoxDrone") continue;
                // The ground volumes cover whole floors: outlined only.
                if (o.tag() == "SetPlayer") {
                    Rect(*c, "none", "#1d4ed8", 0);
                    continue;
                }
                Rect(*c, "#3b82f6", "#1d4ed8", 0.25f);
                // A pillar's top is named by its pillar.
                if (o.name() != "ProccessTru") Label(o.transform().position(), o.name(), "#1e3a8a");
            } else if (role == gw::ShapeRole::Wall) {
                Rect(*c, "#444", "#222", 1);
            } else if (role == gw::ShapeRole::Door) {
                Rect(*c, "#dc2626", "#7f1d1d", 1);
                const gw::Transform* door = o.transform().parent();
                Label(door ? door->position() : o.transform().position(),
                      door ? door->gameObject().name() : o.name(), "#7f1d1d");
            } else if (role == gw::ShapeRole::Floor || role == gw::ShapeRole::Scenery) {
                if (mx.y < a_.floorBelow) continue;
                Rect(*c, "#86efac", "#15803d", 0.8f);
                // Steps beside a pillar are many and alike.
                if (o.name().starts_with("Step")) continue;
                Label(o.transform().position(), o.name(), "#14532d");
            } else if (role == gw::ShapeRole::Mechanism || role == gw::ShapeRole::Enemy) {
                Rect(*c, "#c084fc", "#6b21a8", 0.8f);
                Label(o.transform().position(), Named(o), "#581c87");
            } else if (o.layer() == 0) {
                Rect(*c, "#f59e0b", "#92400e", 1);
                Label(o.transform().position(), o.name());
            }
        }
    }

    std::string Done() {
        svg_ << labels_.str() << "</svg>\n";
        return svg_.str();
    }

    // Writes the picture to GW_LEVEL_MAP when it is set; false when that failed.
    static bool WriteIfAsked(const std::string& doc) {
        const char* out = std::getenv("GW_LEVEL_MAP");
        if (!out) return true;
        std::ofstream file(out);
        file << doc;
        return file.good();
    }

  private:
    static bool Under(const gw::GameObject& o, const std::vector<const gw::GameObject*>& roots) {
        for (const gw::Transform* t = &o.transform(); t; t = t->parent())
            for (const gw::GameObject* r : roots)
                if (&t->gameObject() == r) return true;
        return false;
    }

    // A part of something (a pillar's column, a cabin's floor) is named after its owner.
    static std::string Named(const gw::GameObject& o) {
        const gw::Transform* up = o.transform().parent();
        if (up && up->parent() && (o.name() == "TruMain" || o.name() == "Body"))
            return up->parent()->gameObject().name();
        return o.name();
    }

    Area a_;
    std::ostringstream svg_;
    std::ostringstream labels_;
};

}  // namespace levelmap
