#pragma once
// The creature forms' camera: first-person from the head, third-person behind the form with an
// obstacle probe that pulls the camera in, and an orbit view while the form stands still.
// Keys: 1 first person (field of view 80), 2 third person and 3 orbit (field of view 70); the
// wheel zooms in proportion to the distance.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/LayerMask.h"

class NewRoboControl;

class HeroCamera : public platform::Behaviour {
public:
    enum CamStates { FirstPerson = 0, ThirdPerson = 1, Orbit = 2 };

    struct CameraInput {
        float mX = 0.0f, mY = 0.0f, mSW = 0.0f;
        bool doFPS = false, do3rdP = false, doOrbit = false, doLShift = false;
    };

    platform::LayerMask collisionLayers;  // all layers
    float heroHeight = 2.0f;
    float heroDistance = 5.0f;
    float minDistance = 2.0f;
    float maxDistance = 10.0f;
    int zoomRate = 200;
    float zoomDampening = 5.0f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    bool invertMouseY = false;
    float rotationDampening = 3.0f;
    float offsetFromWall = 0.1f;
    float fpsCamDist = -0.15f;
    bool useIdleOrbit = true;
    int camState = ThirdPerson;
    int minAngleY = -50;
    int maxAngleY = 60;
    platform::SceneObject cam;       // the camera moved; form switching hands it over
    platform::SceneObject hero;      // the form: its own object
    platform::SceneObject headBone;  // first-person anchor; else the last "head" below it
    platform::SceneObject Rotatetarget;
    float roateSpeed = 0.0f;  // degrees per second per unit of drag
    float xAngl = 0.0f, yAngl = 0.0f;
    float curDist = 5.0f, desDist = 5.0f, finalDist = 5.0f;
    float rotateX = 0.0f;
    CameraInput camInput;

    /// Wraps an angle once into -360..360 and clamps it.
    static float ClampAngle(float angle, float min, float max);

    void on_start() override;
    void on_update() override;
    void on_late_update() override;

    static void describe(platform::Type<HeroCamera>& t);

private:
    void idle_orbit();
    void first_person();
    void behind(bool orbit);
    void set_field_of_view(float degrees);
    float pitch_step() const;

    platform::Handle<NewRoboControl> controller_;
};
